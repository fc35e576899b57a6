#pragma once

// Whether the window still has to be asked again for the full-screen state last requested.
//
// A request made after the window was shown but before the window manager had taken it in is
// lost: the window manager applies the state the window was shown with, and either reports it
// back or says nothing at all. So the shell asks again when the window is mapped while a
// request still waits, and when the window reports a state other than the one awaited. Once
// the awaited state has been seen the request is settled, so a later change the player makes
// with the window manager's own keys is never fought.
namespace tunewright::shell {

class FullscreenRequest {
public:
    void requested(bool fullscreen) {
        wanted_ = fullscreen;
        pending_ = true;
    }

    // The window reported its full-screen state; true when the request must be made again.
    bool ask_again(bool reported) {
        if (!pending_) return false;
        if (reported == wanted_) {
            pending_ = false;
            return false;
        }
        return true;
    }

    bool waiting() const { return pending_; }
    bool wanted() const { return wanted_; }

private:
    bool wanted_ = false;
    bool pending_ = false;
};

}  // namespace tunewright::shell
