// SPDX-License-Identifier: GPL-3.0-or-later
#include "subcommandcall.h"

#include "argumenttexts.h"
#include "commandline.h"
#include "exitstatus.h"
#include "jsonobjects.h"
#include "moduleerrors.h"

#include <nlohmann/json.hpp>

#include <sstream>

namespace py = pybind11;

namespace {

// The message of standard error: without the program's name before it and without the usage
// that follows a usage error.
std::string messageOf(std::string err, const std::string &subcommand)
{
    for (const std::string &prefix : { "tav4 " + subcommand + ": ", std::string("tav4: ") }) {
        if (err.starts_with(prefix)) {
            err.erase(0, prefix.size());
            break;
        }
    }
    if (const size_t usage = err.find("\nUsage: "); usage != std::string::npos)
        err.erase(usage);
    while (!err.empty() && err.back() == '\n')
        err.pop_back();
    return err;
}

struct SubcommandRun
{
    int status = exitstatus::fault;
    std::string out;
    std::string err;
};

SubcommandRun runSubcommand(std::vector<std::string> arguments)
{
    std::vector<char *> argv;
    for (std::string &argument : arguments)
        argv.push_back(argument.data());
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
    {
        py::gil_scoped_release release;
        run = runSubcommand(std::move(arguments));
        document = documentOf(run.out);
    }
    py::object result = document.is_discarded() ? py::none() : pythonObject(document);
    const std::string message = messageOf(run.err, subcommand);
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
