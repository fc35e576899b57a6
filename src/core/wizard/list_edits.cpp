/*
 * Edits one JSON array in place: the constructor moves its elements out, apply marks removals
 * rather than erasing them and appends new texts, and write_back refills the array, so it must be
 * the last call.
 */
#include "core/wizard/list_edits.hpp"

#include <utility>

namespace tunewright {

ListEdits::ListEdits(Json& list) : list_(&list) {
    if (!list.is_array()) {
        list = Json::array();
    }
    // From here until write_back the array stays empty and its elements live in items_; the Json
    // must outlive this object.
    items_ = std::move(list.get_ref<Json::array_t&>());
    list.get_ref<Json::array_t&>().clear();
    removed_.assign(items_.size(), false);
    for (std::size_t i = 0; i < items_.size(); ++i) {
        // Only strings are indexed, so any other element can never be removed and always survives
        // write_back.
        if (items_[i].is_string()) {
            positions_[items_[i].get_ref<const std::string&>()].push_back(i);
        }
    }
}

void ListEdits::apply(const WriteOp& op) {
    if (op.remove) {
        for (const std::string& text : *op.remove) {
            const auto found = positions_.find(text);
            if (found == positions_.end()) {
                continue;
            }
            for (const std::size_t i : found->second) {
                removed_[i] = true;
            }
            // With its positions gone, a later add appends the text anew at the end: removing "a"
            // from ["a","b"] and then adding it gives ["b","a"].
            positions_.erase(found);
        }
    }
    if (op.add) {
        for (const std::string& text : *op.add) {
            auto& at = positions_[text];
            if (at.empty()) {
                at.push_back(items_.size());
                items_.emplace_back(text);
                removed_.push_back(false);
            }
        }
    }
}

void ListEdits::write_back() {
    Json::array_t& out = list_->get_ref<Json::array_t&>();
    out.clear();
    for (std::size_t i = 0; i < items_.size(); ++i) {
        if (!removed_[i]) {
            out.push_back(std::move(items_[i]));
        }
    }
}

}  // namespace tunewright
