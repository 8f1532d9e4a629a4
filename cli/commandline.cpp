// SPDX-License-Identifier: GPL-3.0-or-later
#include "commandline.h"

#include "commandcontext.h"
#include "exitstatus.h"

#include <CLI/CLI.hpp>

#include <iostream>
#include <string_view>

namespace {

// The usage of the program names its second form, the design file that opens in the windows:
// "Usage: tav4 [OPTIONS] [SUBCOMMAND]" and "   or: tav4 FILE.tav4".
class ProgramFormatter : public CLI::Formatter
{
public:
    std::string make_usage(const CLI::App *app, std::string name) const override
    {
        std::string usage = CLI::Formatter::make_usage(app, name);
        if (!app->get_parent())
            usage += "   or: " + app->get_name() + " FILE.tav4\n";
        return usage;
    }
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
    std::string name = command->get_name();
    if (command != &program)
        name = program.get_name() + " " + name;
    err << program.get_name() << ": " << message << '\n'
        << formatter.make_usage(command, name) << "Try '" << name
        << " --help' for more information.\n";
    return exitstatus::usage;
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

int runCommandLine(int argc, char **argv, const CommandLineHooks &hooks,
                   const CommandLineStreams &streams)
{
    CLI::App program("tav4 designs 4th-order multiple resonance networks. Without arguments it "
                     "opens its windows, and with one design file (tav4 FILE.tav4) it opens "
                     "them with that design; with a subcommand it runs without a window or a "
                     "display.",
                     "tav4");
    program.set_version_flag("--version", "tav4 " TAV4_VERSION, "print the version and exit");
    program.set_help_flag("-h,--help", "print this help and exit");
    program.require_subcommand(0, 1);
    program.formatter(std::make_shared<ProgramFormatter>());
    program.footer("Exit status: 0 done, 1 a floating-point fault or a file error, 2 a usage "
                   "error or an\nunusable number text (nothing ran), 3 a refused multiplier "
                   "pair.\nRun 'tav4 SUBCOMMAND --help' for the options of a subcommand.");

    CommandContext context { streams, hooks, {} };
    addDesignCommand(program, context);
    addModesCommand(program, context);
    addCouplingCommand(program, context);
    addPartsCommand(program, context);
    addLossesCommand(program, context);
    addStressCommand(program, context);

    try {
        program.parse(argc, argv);
    } catch (const CLI::Success &done) { // --help and --version
        return program.exit(done, streams.out, streams.err);
    } catch (const CLI::ParseError &error) {
        return usageError(program, error.what(), streams.err);
    }
    if (!context.run)
        return usageError(program, "a subcommand is required", streams.err);
    const int status = context.run();
    streams.out.flush();
    return status;
}

int runCommandLine(int argc, char **argv, const CommandLineHooks &hooks)
{
    std::ios::sync_with_stdio(false);
    return runCommandLine(argc, argv, hooks, { std::cin, std::cout, std::cerr });
}
