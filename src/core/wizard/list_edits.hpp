#pragma once

#include <cstddef>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/base/json.hpp"
#include "core/wizard/write_op.hpp"

namespace tunewright {

// The list edits of a wizard save applied to one array, one after another. Each edit takes out
// every text equal to one it removes, then appends each text it adds that the array lacks. The
// array's texts are indexed once, so any number of edits costs what their own texts and the
// array cost, where scanning the array for every edit would grow with their product.
class ListEdits {
public:
    // Takes the elements of `list` (made an empty array first when it is not one).
    explicit ListEdits(Json& list);

    void apply(const WriteOp& op);

    // Puts the elements back into the array, in order; the object must not be used afterwards.
    void write_back();

private:
    Json* list_;
    std::vector<Json> items_;
    std::vector<bool> removed_;
    std::unordered_map<std::string, std::vector<std::size_t>> positions_;  // of each text, in order
};

}  // namespace tunewright
