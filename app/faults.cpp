// SPDX-License-Identifier: GPL-3.0-or-later
#include "faults.h"

#include <cerrno>
#include <clocale>
#include <cmath>
#include <cstring>
#include <locale.h>

// Builds the exceptions and the texts they carry. A constructor passes its finished message to the
// Fault base and keeps the kind or error number beside it, so a handler can tell cases apart
// without parsing text. The text functions map an enumerator or errno value to a string and also
// work without an exception.
FloatFault::FloatFault(FloatFaultKind kind)
    : Fault(floatFaultMessage(kind))
    , m_kind(kind)
{
}

FileError::FileError(int errorNumber)
    : Fault(fileErrorMessage(errorNumber))
    , m_errorNumber(errorNumber)
{
}

FileError::FileError(int errorNumber, const std::string &message)
    : Fault(message)
    , m_errorNumber(errorNumber)
{
}

// Takes the two-argument constructor, so ENOENT carries the system's wording here and not "File
// not found".
FileError FileError::fromSystem(int errorNumber)
{
    return FileError(errorNumber, systemErrorMessage(errorNumber));
}

ExportRefused::ExportRefused(ExportRefusalKind kind)
    : Fault(exportRefusalMessage(kind))
    , m_kind(kind)
{
}

std::string exportRefusalMessage(ExportRefusalKind kind)
{
    switch (kind) {
    case ExportRefusalKind::CouplingOutOfRange:
        return "No netlist: the coupling coefficient k12 must lie between 0 and 1";
    case ExportRefusalKind::ValueNotFinite:
        return "No netlist: an element value is not a finite number";
    }
    return "No netlist";
}

double finiteDouble(long double value)
{
    const double number = double(value);
    // Tested after the narrowing: a finite long double beyond a double's range has become infinite
    // by now and counts as Overflow, while one too small becomes zero or denormal and passes.
    if (!std::isfinite(number))
        throw FloatFault(std::isnan(number) ? FloatFaultKind::InvalidOperation
                                            : FloatFaultKind::Overflow);
    return number;
}

std::string floatFaultMessage(FloatFaultKind kind)
{
    switch (kind) {
    case FloatFaultKind::InvalidOperation:
        return "Invalid floating point operation";
    case FloatFaultKind::DivisionByZero:
        return "Floating point division by zero";
    case FloatFaultKind::Overflow:
        return "Floating point overflow";
    }
    return "Invalid floating point operation";
}

std::string fileErrorMessage(int errorNumber)
{
    switch (errorNumber) {
    case ENOENT:
    case ENOTDIR:
        return "File not found";
    case EINVAL:
    case ENAMETOOLONG:
        return "Invalid filename";
    case EMFILE:
    case ENFILE:
        return "Too many open files";
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
        return "File access denied";
    default:
        return "I/O error " + std::to_string(errorNumber);
    }
}

std::string systemErrorMessage(int errorNumber)
{
    // The C locale's texts: the windows set the user's locale, the command line none.
    static const locale_t c = ::newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
    // The locale is made once, on the first call, and kept for the life of the process; if that
    // failed, the bare number is reported.
    if (c != locale_t(nullptr))
        return ::strerror_l(errorNumber, c);
    return "I/O error " + std::to_string(errorNumber);
}

std::string withFullStop(const std::string &message)
{
    // The cast keeps UTF-8 bytes from 0x80 up above '.' where char is signed. "I/O error 5" gains
    // a stop; a final '.', ')' or '!' does not.
    if (!message.empty() && static_cast<unsigned char>(message.back()) > '.')
        return message + '.';
    return message;
}
