# SPDX-License-Identifier: GPL-3.0-or-later
"""The examples of the documentation, found and run: the sessions of the Markdown files (a
```console block of `$ tav4 ...` or `$ python3 ...` commands, each followed by what it prints)
and the commands of the manual pages' EXAMPLES (.EX blocks of the hand-written files).

A session's commands run in order in one scratch folder, with the built tav4 and the Python
interpreter that has the built module first on PATH. What a command prints (standard output
and standard error, as a terminal shows them) must be the lines shown, each without its
trailing blanks; a line `...` stands for any number of lines, and a last line `[exit status N]`
for the status, 0 when there is none."""
import difflib
import os
import re
import shlex
import subprocess
import tempfile
from dataclasses import dataclass, field

PROGRAMS = ("tav4", "python3")
ELLIPSIS = "..."
STATUS = re.compile(r"^\[exit status (\d+)\]$")
FENCE = re.compile(r"^(?P<indent> *)(?P<fence>`{3,}|~{3,})\s*(?P<info>[^`\s]*)")
PROMPT = re.compile(r"^\s*\$ (" + "|".join(PROGRAMS) + r")\b")


@dataclass
class Command:
    """One command of a session: the text after `$ `, the lines it prints and its status."""
    line: int  # of the file, from 1
    text: str
    shown: list = field(default_factory=list)
    status: int = 0
    lines: list = field(default_factory=list)  # of the file: the shown lines and the status


@dataclass
class Session:
    """A ```console block: where it is and its commands."""
    path: str
    line: int
    commands: list = field(default_factory=list)
    problems: list = field(default_factory=list)  # found while reading it

    @property
    def name(self):
        return f"{os.path.basename(self.path)}:{self.line}"


def _complete(text):
    """Whether a command's text is whole: no open quote, no line ending in a backslash."""
    if text.endswith("\\"):
        return False
    try:
        shlex.split(text)
    except ValueError:
        return False
    return True


def _session(path, start, lines):
    """Reads the lines of one ```console block, which starts on line `start` of the file."""
    session = Session(path, start)
    index = 0
    while index < len(lines):
        number, line = start + 1 + index, lines[index]
        index += 1
        if not line.startswith("$ "):
            if session.commands:
                session.commands[-1].shown.append(line.rstrip())
                session.commands[-1].lines.append(number)
            elif line.strip():
                session.problems.append(f"line {number}: output before the first command")
            continue
        text = line[2:]
        while not _complete(text) and index < len(lines):
            text += "\n" + lines[index]
            index += 1
        command = Command(number, text)
        if text.split(maxsplit=1)[0] not in PROGRAMS:
            session.problems.append(
                f"line {number}: a session runs only {' and '.join(PROGRAMS)}: {text}")
        session.commands.append(command)
    for command in session.commands:
        while command.shown and command.shown[-1] == "":
            command.shown.pop()
            command.lines.pop()
        if command.shown and STATUS.match(command.shown[-1]):
            command.status = int(STATUS.match(command.shown.pop()).group(1))
    if not session.commands:
        session.problems.append(f"line {start}: a console block without a command")
    return session


def read_markdown(path, text=None):
    """The sessions of a Markdown file, and the problems of the file outside them: a command
    shown with its prompt in a block that is not run."""
    if text is None:
        with open(path, encoding="utf-8") as file:
            text = file.read()
    lines = text.split("\n")
    sessions, problems = [], []
    index = 0
    while index < len(lines):
        opening = FENCE.match(lines[index])
        if not opening:
            if PROMPT.match(lines[index]):
                problems.append(f"{os.path.basename(path)}:{index + 1}: a command with its "
                                "prompt outside a ```console block is not run")
            index += 1
            continue
        indent, fence, info = opening.group("indent", "fence", "info")
        body, end = [], index + 1
        while end < len(lines) and not re.match(
                "^ *" + re.escape(fence[0]) + "{" + str(len(fence)) + r",}\s*$", lines[end]):
            body.append(lines[end][len(indent):] if lines[end].startswith(indent)
                        else lines[end].lstrip())
            end += 1
        if info == "console":
            sessions.append(_session(path, index + 1, body))
        else:
            problems += [f"{os.path.basename(path)}:{index + 2 + offset}: a command with its "
                         f"prompt in a ```{info or ' '} block is not run: make it ```console"
                         for offset, line in enumerate(body) if PROMPT.match(line)]
        index = end + 1
    return sessions, problems


def _unescaped(roff):
    """The command a line of an .EX block shows."""
    for escape, character in (("\\-", "-"), ("\\e", "\\"), ("\\(aq", "'"), ("\\(dq", '"'),
                              ("\\&", "")):
        roff = roff.replace(escape, character)
    return roff


def read_manual(path):
    """The commands of the EXAMPLES section of a hand-written manual page: one per .EX block,
    continued over the lines that end in a backslash."""
    with open(path, encoding="utf-8") as file:
        lines = file.read().split("\n")
    commands, inside, examples = [], False, False
    for number, line in enumerate(lines, 1):
        if line.startswith("["):
            examples = line.strip("[]<>=") == "EXAMPLES"
        elif examples and line == ".EX":
            inside = True
            commands.append(Command(number + 1, ""))
        elif inside and line == ".EE":
            inside = False
        elif inside:
            commands[-1].text += ("\n" if commands[-1].text else "") + _unescaped(line)
    return commands


def environment(folder, tav4, python):
    """The environment of an example: the built tav4 and `python` (with the built module on
    PYTHONPATH) first on PATH as tav4 and python3, no display, a fixed locale."""
    bin_folder = os.path.join(folder, ".bin")
    os.makedirs(bin_folder, exist_ok=True)
    for name, target in (("tav4", tav4), ("python3", python)):
        os.symlink(target, os.path.join(bin_folder, name))
    variables = {name: value for name, value in os.environ.items()
                 if name not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM")}
    variables.update(PATH=bin_folder + os.pathsep + os.environ.get("PATH", ""),
                     HOME=folder, LC_ALL="C.UTF-8", PYTHONDONTWRITEBYTECODE="1",
                     PYTHONUNBUFFERED="1")
    return variables


def run(text, folder, variables):
    """Runs one command line with bash in `folder`: its exit status and the lines it printed
    on standard output and standard error together."""
    done = subprocess.run(["bash", "-c", text], cwd=folder, env=variables, check=False,
                          stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
    printed = done.stdout.decode("utf-8", errors="replace").split("\n")
    if printed and printed[-1] == "":
        printed.pop()
    return done.returncode, [line.rstrip() for line in printed]


def matches(shown, printed):
    """Whether the printed lines are the shown ones, a line `...` standing for any lines."""
    parts = [[]]
    for line in shown:
        if line == ELLIPSIS:
            parts.append([])
        else:
            parts[-1].append(line)
    if len(parts) == 1:
        return shown == printed
    first, *middle, last = parts
    if printed[:len(first)] != first or len(printed) < len(first) + len(last):
        return False
    if last and printed[len(printed) - len(last):] != last:
        return False
    position, end = len(first), len(printed) - len(last)
    for part in middle:
        found = next((start for start in range(position, end - len(part) + 1)
                      if printed[start:start + len(part)] == part), None)
        if found is None:
            return False
        position = found + len(part)
    return True


def check_session(session, tav4, python):
    """The problems of a session: how each command that does not print what is shown, or
    ends with another status, differs. Empty when every command does as shown."""
    problems = list(session.problems)
    if problems:
        return problems
    with tempfile.TemporaryDirectory(prefix="tav4-example-") as folder:
        variables = environment(folder, tav4, python)
        for command in session.commands:
            status, printed = run(command.text, folder, variables)
            if status != command.status:
                problems.append(f"{session.path}:{command.line}: $ {command.text}\n"
                                f"exit status {status}, shown {command.status}")
            if not matches(command.shown, printed):
                difference = difflib.unified_diff(command.shown, printed, "shown", "printed",
                                                  lineterm="")
                problems.append(f"{session.path}:{command.line}: $ {command.text}\n"
                                + "\n".join(difference))
    return problems


def check_manual(path, tav4, python):
    """The problems of a manual page's examples: each runs, in order in one scratch folder,
    and must end with status 0."""
    problems = []
    with tempfile.TemporaryDirectory(prefix="tav4-example-") as folder:
        variables = environment(folder, tav4, python)
        for command in read_manual(path):
            status, printed = run(command.text, folder, variables)
            if status != 0:
                problems.append(f"{path}:{command.line}: {command.text}\nexit status {status}:\n"
                                + "\n".join(printed[-10:]))
    return problems
