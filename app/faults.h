// SPDX-License-Identifier: GPL-3.0-or-later
// Faults that end an event handler: floating-point faults and value-file errors.
#pragma once

#include <stdexcept>
#include <string>

// One exception type for everything the window reports in its fault box.
class Fault : public std::runtime_error
{
public:
    explicit Fault(const std::string &message)
        : std::runtime_error(message)
    {
    }
    std::string message() const { return what(); }
};

// Inputs that give no design: multipliers that do not fit the transfer mode, or values from
// which no network of positive elements follows. The message is the refusal's own line.
class DesignRefusal : public Fault
{
public:
    using Fault::Fault;
};

enum class FloatFaultKind { InvalidOperation, DivisionByZero, Overflow };

class FloatFault : public Fault
{
public:
    explicit FloatFault(FloatFaultKind kind);
    FloatFaultKind kind() const { return m_kind; }

private:
    FloatFaultKind m_kind;
};

// An I/O error; carries the system's error number. The value file's errors read as the
// value file always has (fileErrorMessage); the program's other files say the system's own
// text (systemErrorMessage).
class FileError : public Fault
{
public:
    explicit FileError(int errorNumber);
    FileError(int errorNumber, const std::string &message);
    // The error with the system's text ("No space left on device").
    static FileError fromSystem(int errorNumber);
    int errorNumber() const { return m_errorNumber; }

private:
    int m_errorNumber;
};

// An export that the design cannot be written as: the file is not written.
enum class ExportRefusalKind { CouplingOutOfRange, ValueNotFinite };

class ExportRefused : public Fault
{
public:
    explicit ExportRefused(ExportRefusalKind kind);
    ExportRefusalKind kind() const { return m_kind; }

private:
    ExportRefusalKind m_kind;
};

// The double nearest to `value`, for a figure shown or stored as a double; throws FloatFault
// when that is not finite: an overflow, or an invalid operation for a NaN.
double finiteDouble(long double value);

std::string floatFaultMessage(FloatFaultKind kind);
std::string exportRefusalMessage(ExportRefusalKind kind);
std::string fileErrorMessage(int errorNumber);
// The system's text of an error number, in English whatever the locale of the messages.
std::string systemErrorMessage(int errorNumber);

// The text of the fault box: a full stop follows a message ending in a character above '.'.
std::string withFullStop(const std::string &message);
