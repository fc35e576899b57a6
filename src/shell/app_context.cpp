#include "shell/app_context.hpp"

namespace tunewright::shell {

const std::vector<std::string>& page_keys() {
    static const std::vector<std::string> keys{"/strings.js", "/app.js",    "/index.html",
                                               "/scancode.js", "/style.css", "/assets/keyart.jpg"};
    return keys;
}

Result<AppContext> build_app_context(bool automation_allowed) {
    AppContext context;
    context.pages = &embedded_pages();
    context.automation_allowed = automation_allowed;
    const std::vector<std::string>& keys = page_keys();
    if (context.pages->size() != keys.size()) {
        return fail("the page table holds " + std::to_string(context.pages->size()) +
                    " files instead of " + std::to_string(keys.size()));
    }
    for (std::size_t i = 0; i < keys.size(); ++i) {
        if ((*context.pages)[i].key != keys[i]) {
            return fail("the page table lacks " + keys[i]);
        }
    }
    return context;
}

}  // namespace tunewright::shell
