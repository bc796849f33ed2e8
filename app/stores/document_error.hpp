// Raised inside the stores when a document exists but cannot be used: unreadable,
// undecodable, or holding a field of the wrong type. The store turns it into the
// default record and a console line; it never leaves the stores.
#pragma once
#include <stdexcept>

namespace fg {

class DocumentError final : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace fg
