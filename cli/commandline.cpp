// SPDX-License-Identifier: GPL-3.0-or-later
#include "commandline.h"

#include "commandcontext.h"
#include "descriptorbuffer.h"
#include "designoptions.h"
#include "exitstatus.h"
#include "extended.h"
#include "faults.h"
#include "subcommand.h"
#include "version.h"

#include <CLI/CLI.hpp>

#include <cerrno>
#include <iostream>
#include <new>
#include <set>
#include <sstream>
#include <string_view>
#include <unistd.h>

namespace {

// The names of a command's path from the program down, joined by `separator`: "tav4 coil
// secondary" for a usage, "tav4-coil-secondary" for its manual page.
std::string commandPath(const CLI::App &command, char separator)
{
    std::string path = command.get_name();
    for (const CLI::App *parent = command.get_parent(); parent; parent = parent->get_parent())
        path = parent->get_name() + separator + path;
    return path;
}

// The usage of the program names its second form, the design file that opens in the windows:
// "Usage: tav4 [OPTIONS] [SUBCOMMAND]" and "   or: tav4 FILE.tav4". The help of every
// subcommand ends with the name of its manual page, so that a subcommand added later has it
// too. Subcommands take the formatter of their parent when they are made.
class ProgramFormatter : public CLI::Formatter
{
public:
    std::string make_help(const CLI::App *app, std::string name,
                          CLI::AppFormatMode mode) const override
    {
        const CLI::App *outer = m_command;
        m_command = app;
        std::string help = CLI::Formatter::make_help(app, std::move(name), mode);
        m_command = outer;
        return help;
    }

    // CLI11 lists the options an option needs or excludes in the order of their addresses,
    // which is the order they were added only in a fresh process: in one that ran the command
    // line before (the page, the Python module, the tests) the help would come out otherwise.
    // They are listed in the order the command added them.
    std::string make_option_opts(const CLI::Option *option) const override
    {
        std::string text = CLI::Formatter::make_option_opts(option);
        if (!m_command)
            return text;
        const std::string byAddress = relationsText(option, nullptr);
        const std::string inOrder = relationsText(option, m_command);
        if (inOrder.size() == byAddress.size() && text.ends_with(byAddress))
            text.replace(text.size() - byAddress.size(), byAddress.size(), inOrder);
        return text;
    }

    std::string make_usage(const CLI::App *app, std::string name) const override
    {
        std::string usage = CLI::Formatter::make_usage(app, name);
        if (!app->get_parent())
            usage += "   or: " + app->get_name() + " FILE.tav4\n";
        return usage;
    }

    std::string make_footer(const CLI::App *app) const override
    {
        std::string footer = CLI::Formatter::make_footer(app);
        if (app->get_parent())
            footer += "The manual page, with examples: man " + commandPath(*app, '-') + '\n';
        return footer;
    }

private:
    // " Needs: --a --b Excludes: --c" as CLI11 writes it, in the order of `command`'s options
    // or, without a command, in CLI11's order.
    std::string relationsText(const CLI::Option *option, const CLI::App *command) const
    {
        std::string text;
        const auto list = [&](const char *label, const std::set<CLI::Option *> &related) {
            if (related.empty())
                return;
            text += " " + get_label(label) + ":";
            if (!command) {
                for (const CLI::Option *other : related)
                    text += " " + other->get_name();
                return;
            }
            for (const CLI::Option *other : command->get_options())
                if (related.count(const_cast<CLI::Option *>(other)))
                    text += " " + other->get_name();
        };
        list("Needs", option->get_needs());
        list("Excludes", option->get_excludes());
        return text;
    }

    // The command whose help is being made, for the order of its options.
    mutable const CLI::App *m_command = nullptr;
};

// The subcommand that the parse reached last, for the usage of an error.
const CLI::App *deepestCommand(const CLI::App &program)
{
    const CLI::App *command = &program;
    while (!command->get_subcommands().empty())
        command = command->get_subcommands().front();
    return command;
}

int usageError(const CLI::App &program, const std::string &message, std::ostream &err)
{
    const CLI::App *command = deepestCommand(program);
    const ProgramFormatter formatter;
    // The whole path of the command, "tav4 design ladder6".
    const std::string name = commandPath(*command, ' ');
    err << program.get_name() << ": " << shown(message) << '\n'
        << formatter.make_usage(command, name) << "Try '" << name
        << " --help' for more information.\n";
    return exitstatus::usage;
}

// Standard output, flushed: a write that failed (a full disk, a closed pipe with SIGPIPE
// ignored) is an error of the run, as it is for the tools of the system.
int checkedOutput(int status, const CommandLineStreams &streams)
{
    streams.out.flush();
    if (streams.out)
        return status;
    const auto *buffer = dynamic_cast<const DescriptorBuffer *>(streams.out.rdbuf());
    const int error = buffer && buffer->error() != 0 ? buffer->error() : EIO;
    streams.err << "tav4: standard output: " << withFullStop(systemErrorMessage(error)) << '\n';
    return status == exitstatus::ok ? exitstatus::fault : status;
}

// The parse and the run of the subcommand.
int parseAndRun(CLI::App &program, CommandContext &context, int argc, char **argv)
{
    const CommandLineStreams &streams = context.streams;
    try {
        program.parse(argc, argv);
    } catch (const CLI::Success &done) { // --help and --version
        // They end the parse before the arguments that follow are checked.
        if (program.remaining_size(true) > 0)
            return usageError(program, CLI::ExtrasError(program.remaining(true)).what(),
                              streams.err);
        return program.exit(done, streams.out, streams.err);
    } catch (const CLI::ParseError &error) {
        return usageError(program, error.what(), streams.err);
    }
    if (!context.run)
        return usageError(program, "a subcommand is required", streams.err);
    return context.run();
}

} // namespace

const char *designFileToOpen(int argc, char **argv)
{
    if (argc != 2)
        return nullptr;
    const std::string_view argument(argv[1]);
    return argument.size() > 5 && argument.ends_with(".tav4") && argument[0] != '-' ? argv[1]
                                                                                    : nullptr;
}

void buildProgram(CLI::App &program, CommandContext &context)
{
    program.description("tav4 designs multiple resonance networks, the LC networks of resonant "
                        "(Tesla-type) transformers: the four 4th-order designs of its main window "
                        "and the higher-order magnifier and ladders, with their modes, real "
                        "parts, losses, coils and stresses, and the burst of a bridge-driven "
                        "primary. Without arguments it opens its "
                        "windows, and with one design file (tav4 FILE.tav4) it opens "
                        "them with that design; with a subcommand it runs without a window or a "
                        "display.");
    program.name("tav4");
    // The version and the arithmetic of every computation, which decides the last digits.
    program.set_version_flag("--version",
                             std::string("tav4 ") + programVersion
                                 + "\nArithmetic: " + arithmeticDescription(),
                             "print the version and exit");
    program.set_help_flag("-h,--help", "print this help and exit");
    program.require_subcommand(0, 1);
    program.formatter(std::make_shared<ProgramFormatter>());
    program.footer("Exit status: 0 done, 1 a floating-point fault or a file error, 2 a usage "
                   "error or an\nunusable number text (nothing ran), 3 a refused multiplier "
                   "pair (or, for coil fit, no\nprimary that realises the design; for drive, a "
                   "target current never reached).\nRun 'tav4 "
                   "SUBCOMMAND --help' for the options of a subcommand and 'man "
                   "tav4-SUBCOMMAND'\nfor its manual page, with examples.");

    addDesignCommand(program, context);
    addModesCommand(program, context);
    addCouplingCommand(program, context);
    addPartsCommand(program, context);
    addLossesCommand(program, context);
    addCoilCommand(program, context);
    addStressCommand(program, context);
    addDriveCommand(program, context);
}

OptionArity commandLineOptionArity(const std::vector<std::string> &words, const std::string &option)
{
    std::istringstream in;
    std::ostringstream out;
    const CommandLineHooks none;
    CommandContext context { { in, out, out }, none, {} };
    CLI::App program;
    buildProgram(program, context);
    const CLI::App *command = &program;
    for (const std::string &word : words) {
        const std::vector<const CLI::App *> named = command->get_subcommands(
            [&word](const CLI::App *sub) { return sub->check_name(word); });
        if (!named.empty()) {
            command = named.front();
            buildSubcommand(*command, context);
        }
    }
    const CLI::Option *found = command->get_option_no_throw(option);
    if (!found)
        return OptionArity::Unknown;
    if (found->get_expected_max() == 0)
        return OptionArity::Flag;
    return found->get_expected_max() > 1 ? OptionArity::Many : OptionArity::One;
}

int runCommandLine(int argc, char **argv, const CommandLineHooks &hooks,
                   const CommandLineStreams &streams, CommandTree tree)
{
    CLI::App program;
    CommandContext context { streams, hooks, {}, tree };
    buildProgram(program, context);

    // Every exception ends here as a message and an exit status, never as an abort.
    int status = exitstatus::fault;
    try {
        status = parseAndRun(program, context, argc, argv);
    } catch (const std::bad_alloc &) {
        streams.err << "tav4: out of memory\n";
    } catch (const std::exception &error) {
        streams.err << "tav4: " << shown(withFullStop(error.what())) << '\n';
    } catch (...) {
        streams.err << "tav4: an unknown error\n";
    }
    return checkedOutput(status, streams);
}

int runCommandLine(int argc, char **argv, const CommandLineHooks &hooks)
{
    std::ios::sync_with_stdio(false);
    DescriptorBuffer standardOutput(STDOUT_FILENO);
    std::ostream out(&standardOutput);
    return runCommandLine(argc, argv, hooks, { std::cin, out, std::cerr });
}
