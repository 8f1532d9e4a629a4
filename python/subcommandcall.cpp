// SPDX-License-Identifier: GPL-3.0-or-later
#include "subcommandcall.h"

#include "argumenttexts.h"
#include "commandline.h"
#include "exitstatus.h"
#include "interruptiblecall.h"
#include "jsonobjects.h"
#include "moduleerrors.h"

#include <nlohmann/json.hpp>

#include <sstream>
#include <string_view>

namespace py = pybind11;

namespace {

// The length of the program's name before a line of standard error: "tav4: ", "tav4 losses: "
// or "tav4 coil fit: " (the command's words, then a colon); 0 for a line without one.
size_t prefixLength(std::string_view line)
{
    // For "tav4 coil fit: x" `at` goes from 4 to 9 to 13, stops at the colon and gives 15.
    if (!line.starts_with("tav4"))
        return 0;
    size_t at = 4;
    while (at + 1 < line.size() && line[at] == ' ') {
        size_t end = at + 1;
        while (
            end < line.size()
            && ((line[end] >= 'a' && line[end] <= 'z') || (line[end] >= '0' && line[end] <= '9')))
            ++end;
        // A space must be followed by a lower-case letter or a digit; otherwise the line has no
        // prefix and stays whole.
        if (end == at + 1)
            return 0;
        at = end;
    }
    return line.substr(at).starts_with(": ") ? at + 2 : 0;
}

// The message of standard error: without the program's name before each of its lines and
// without the usage that follows a usage error.
std::string messageOf(std::string err)
{
    // The newline before "Usage: " is part of the search, so a text that starts with the usage is
    // kept.
    if (const size_t usage = err.find("\nUsage: "); usage != std::string::npos)
        err.erase(usage);
    std::string message;
    size_t start = 0;
    while (start < err.size()) {
        size_t end = err.find('\n', start);
        if (end == std::string::npos)
            end = err.size();
        const std::string_view line(err.data() + start, end - start);
        // Separators start once there is text, so empty lines at the head vanish while those in
        // the middle stay.
        if (!message.empty())
            message += '\n';
        message += line.substr(prefixLength(line));
        start = end + 1;
    }
    while (!message.empty() && message.back() == '\n')
        message.pop_back();
    return message;
}

// What one run leaves behind. The status starts as a fault, so a record that was never filled does
// not read as success.
struct SubcommandRun
{
    int status = exitstatus::fault;
    std::string out;
    std::string err;
};

// The arguments are taken by value because argv points into their writable characters; the vector
// must stay unchanged until the call returns.
SubcommandRun runSubcommand(std::vector<std::string> arguments)
{
    std::vector<char *> argv;
    for (std::string &argument : arguments)
        argv.push_back(argument.data());
    // The closing null follows the convention of main's argv and is not counted in the argument
    // count.
    argv.push_back(nullptr);
    std::istringstream in;
    std::ostringstream out;
    std::ostringstream err;
    SubcommandRun run;
    run.status
        = runCommandLine(int(arguments.size()), argv.data(), CommandLineHooks {}, { in, out, err });
    run.out = std::move(out).str();
    run.err = std::move(err).str();
    return run;
}

// One JSON document, or the records of JSON Lines (a batch) as an array; discarded when the
// output is neither.
nlohmann::ordered_json documentOf(const std::string &out)
{
    // With exceptions off, a text that is not JSON gives a discarded value. Empty output is
    // returned as discarded too, not as an empty array.
    nlohmann::ordered_json document = nlohmann::ordered_json::parse(out, nullptr, false);
    if (!document.is_discarded() || out.empty())
        return document;
    nlohmann::ordered_json records = nlohmann::ordered_json::array();
    size_t start = 0;
    while (start < out.size()) {
        size_t end = out.find('\n', start);
        if (end == std::string::npos)
            end = out.size();
        if (end > start) {
            records.push_back(nlohmann::ordered_json::parse(
                out.begin() + long(start), out.begin() + long(end), nullptr, false));
            // One unreadable line discards the whole output, so a caller never gets part of the
            // records.
            if (records.back().is_discarded())
                return records.back();
        }
        start = end + 1;
    }
    return records;
}

} // namespace

py::object subcommandFunction(const std::string &subcommand, const py::tuple &positionals,
                              const py::kwargs &options)
{
    std::vector<std::string> arguments = subcommandArguments(subcommand, positionals, options);
    SubcommandRun run;
    nlohmann::ordered_json document;
    // The parsing runs on the worker as well, without the GIL; making Python objects needs the GIL
    // and therefore waits until the call has returned.
    runInterruptibly([&] {
        run = runSubcommand(std::move(arguments));
        document = documentOf(run.out);
    });
    py::object result = document.is_discarded() ? py::none() : pythonObject(document);
    const std::string message = messageOf(run.err);
    // A refusal or fault carries the document when there was one, else None; a usage error carries
    // only its message.
    switch (run.status) {
    case exitstatus::ok:
        if (document.is_discarded())
            raiseModuleError(ModuleError::Fault, "tav4 " + subcommand + " gave no JSON document",
                             py::none());
        return result;
    case exitstatus::usage:
        throw py::value_error(message);
    case exitstatus::refused:
        raiseModuleError(ModuleError::Refused, message, result);
    default:
        raiseModuleError(ModuleError::Fault, message, result);
    }
}
