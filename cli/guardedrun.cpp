// SPDX-License-Identifier: GPL-3.0-or-later
#include "guardedrun.h"

#include "coilerror.h"
#include "designfile.h"
#include "designoptions.h"
#include "exitstatus.h"
#include "higherorder.h"
#include "latin1text.h"
#include "lossynetwork.h"
#include "partserror.h"
#include "stresserror.h"
#include "usageerror.h"

#include <ostream>

int guardedRun(const std::string &command, std::ostream &err, const std::function<int()> &run)
{
    try {
        return run();
    } catch (const DesignInputError &error) {
        return reportInputError(command.c_str(), error, err);
    } catch (const UsageError &error) {
        // It may quote an option's text: its control characters never reach the terminal.
        err << command << ": " << shown(error.what()) << '\n';
        return exitstatus::usage;
    } catch (const DesignFileError &error) {
        err << command << ": " << shown(withFullStop(error.message())) << '\n';
        return exitstatus::usage;
    } catch (const LossError &error) {
        err << command << ": " << shown(error.what()) << '\n';
        return exitstatus::usage;
    } catch (const PartsError &error) {
        err << command << ": " << shown(error.message()) << '\n';
        return exitstatus::usage;
    } catch (const StressError &error) {
        // A refused rating or coil description quotes its text, shown without its control
        // characters.
        err << command << ": " << shown(error.message()) << '\n';
        return exitstatus::usage;
    } catch (const CoilError &error) {
        err << command << ": " << shown(error.message()) << '\n';
        return exitstatus::usage;
    } catch (const HigherOrderRefusal &refusal) {
        err << command << ": " << withFullStop(refusal.what()) << '\n';
        return exitstatus::refused;
    } catch (const DesignRefusal &refusal) {
        // The refusal line of a 4th-order design, as the window logs it (Latin-1).
        err << command << ": " << latin1ToUtf8(refusal.what()) << '\n';
        return exitstatus::refused;
    } catch (const Fault &fault) {
        err << command << ": " << withFullStop(fault.message()) << '\n';
        return exitstatus::fault;
    }
}
