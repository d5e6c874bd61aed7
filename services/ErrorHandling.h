// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <exception>
#include <new>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

namespace ErrorHandling {

// Conventional error numbers used throughout the program.
enum ErrorNumber : long {
    errInvalidArgument = 5,
    errOverflow = 6,
    errOutOfMemory = 7,
    errIndexOutOfRange = 9,
    errTypeMismatch = 13,
    errInternal = 51,
    errFileNotFound = 53,
    errDiskFull = 61,
    errPermissionDenied = 70,
    errPathFileAccess = 75,
    errPathNotFound = 76,
    errMissingObject = 91,
    errPrinter = 482,
    // First application-defined code plus one: a cell view used without its model cell.
    errCellNotBound = -2147221503L,
};

// The one exception of the program: a numbered failure with its own description.
class AppError : public std::runtime_error {
public:
    explicit AppError(long number, const std::string& description = {});
    long Number() const { return number_; }
    const std::string& Description() const { return description_; }

private:
    long number_;
    std::string description_;
};

[[noreturn]] void Raise(long number, const std::string& description = {});

// Standard French description of an error number; a generic text for numbers without one.
std::string ErrorDescription(long number);

// The text of the error box for a failure numbered `number` at `where`.
std::string BuildErrorMessage(const std::string& where, long number);

// Resets the busy pointer and shows the error box (critical icon, OK), waiting for it to close.
void ReportError(const std::string& where, long number);

// The error number a caught exception stands for.
long NumberOf(const std::exception& e);

// Runs body; any failure is reported under `where` and swallowed. True when body completed.
// The name becomes a string only for a report: guarded calls run in every engine hand-over.
template <class F>
bool Guard(std::string_view where, F&& body) {
    try {
        std::forward<F>(body)();
        return true;
    } catch (const std::exception& e) {
        ReportError(std::string(where), NumberOf(e));
    } catch (...) {
        ReportError(std::string(where), errInternal);
    }
    return false;
}

}  // namespace ErrorHandling
