#pragma once
// The error manager table managers report to. Only what the table layer needs so far;
// the window layer's error manager derives from it.

#include <string_view>

namespace kelvo::classlib {

class ErrorClass {
public:
    virtual ~ErrorClass() = default;

    // A table error. `text` is Spanish and carries the driver's own text when there is one;
    // `table` is the table's prefix ("MSI"). Returns the level the failing operation then
    // returns: Level::Fatal to stop, Level::Notify to go on without the row. A failed
    // operation never reports success, so an answer of Level::Benign is taken as the
    // operation's own level.
    virtual int TakeFileError(std::string_view text, std::string_view table) = 0;
};

}  // namespace kelvo::classlib
