# SPDX-License-Identifier: GPL-3.0-or-later
"""Every example of the documentation runs as shown: the sessions of README.md and of the guide
(docs/guide/*.md) print the lines they show and end with the status they show, and the
commands of the manual pages' examples end with status 0. Their links lead to files, and each
picture is taken by a screenshot script. The checker itself is tested on a fixture: it passes
as written, and fails when any one shown line or status is changed."""
import glob
import os
import re
import sys

import pytest

import docexamples

TOP = os.path.normpath(os.path.join(os.path.dirname(__file__), "..", ".."))
TAV4 = os.environ["TAV4_BINARY"]
PYTHON = sys.executable
FIXTURE = os.path.join(os.path.dirname(__file__), "fixtures", "sessions.md")

MARKDOWN = [os.path.join(TOP, "README.md")] + sorted(
    glob.glob(os.path.join(TOP, "docs", "guide", "*.md")))
MANUALS = sorted(glob.glob(os.path.join(TOP, "packaging", "man", "*.h2m")))
SESSIONS = [session for path in MARKDOWN for session in docexamples.read_markdown(path)[0]]


@pytest.mark.parametrize("session", SESSIONS, ids=lambda session: session.name)
def test_session_prints_what_it_shows(session):
    problems = docexamples.check_session(session, TAV4, PYTHON)
    assert not problems, "\n\n".join(problems)


@pytest.mark.parametrize("path", MARKDOWN, ids=os.path.basename)
def test_no_command_is_shown_unchecked(path):
    problems = docexamples.read_markdown(path)[1]
    assert not problems, "\n".join(problems)


@pytest.mark.parametrize("path", MANUALS, ids=os.path.basename)
def test_manual_examples_run(path):
    problems = docexamples.check_manual(path, TAV4, PYTHON)
    assert not problems, "\n\n".join(problems)


def test_the_documents_have_examples():
    assert [os.path.basename(path) for path in MARKDOWN[1:]], "no chapter in docs/guide"
    assert all(docexamples.read_manual(path) for path in MANUALS)


LINK = re.compile(r"!?\[[^\]]*\]\(([^)\s]+)\)")


def links(path):
    """The targets of the relative links and pictures of a Markdown file, as paths."""
    with open(path, encoding="utf-8") as file:
        targets = LINK.findall(file.read())
    return [os.path.normpath(os.path.join(os.path.dirname(path), target.split("#")[0]))
            for target in targets if not re.match(r"^[a-z]+:|^#", target)]


@pytest.mark.parametrize("path", MARKDOWN, ids=os.path.basename)
def test_links_and_pictures_exist(path):
    missing = [os.path.relpath(target, TOP) for target in links(path)
               if not os.path.exists(target)]
    assert not missing, missing


GUIDE = os.path.join(TOP, "docs", "guide")
DOCS = os.path.join(TOP, "docs")


@pytest.mark.parametrize("path", MARKDOWN[1:], ids=os.path.basename)
def test_the_guide_links_only_within_docs(path):
    """The guide is installed with the pictures beside it, as in docs/: a link to a file
    outside docs/ would lead nowhere there."""
    outside = [os.path.relpath(target, TOP) for target in links(path)
               if os.path.commonpath([target, DOCS]) != DOCS]
    assert not outside, outside


CHAPTER = re.compile(r"@GUIDE@/([\w.-]+)")


@pytest.mark.parametrize("path", MANUALS, ids=os.path.basename)
def test_manual_pages_name_chapters_that_exist(path):
    with open(path, encoding="utf-8") as file:
        named = CHAPTER.findall(file.read())
    assert named, "the page names no chapter of the guide"
    missing = [name for name in named if not os.path.exists(os.path.join(GUIDE, name))]
    assert not missing, missing


def test_every_picture_has_its_script():
    scripts = ""
    for script in glob.glob(os.path.join(TOP, "tools", "screenshot-*.sh")):
        with open(script, encoding="utf-8") as file:
            scripts += file.read()
    pictures = {os.path.relpath(target, TOP) for path in MARKDOWN for target in links(path)
                if target.endswith(".png")}
    unscripted = sorted(picture for picture in pictures if picture not in scripts)
    assert not unscripted, f"no tools/screenshot-*.sh takes {unscripted}"


def fixture_text():
    with open(FIXTURE, encoding="utf-8") as file:
        return file.read()


def checked(text):
    """The problems the checker finds in a Markdown text."""
    sessions, problems = docexamples.read_markdown(FIXTURE, text)
    for session in sessions:
        problems += docexamples.check_session(session, TAV4, PYTHON)
    return problems


def test_fixture_passes():
    assert checked(fixture_text()) == []


def shown_lines():
    """The numbers (from 1) of the fixture's lines that a command prints or that give its
    status, but for the blank ones and the ellipses."""
    lines = fixture_text().split("\n")
    return [number for session in docexamples.read_markdown(FIXTURE)[0]
            for command in session.commands for number in command.lines
            if lines[number - 1] not in ("", docexamples.ELLIPSIS)]


@pytest.mark.parametrize("number", shown_lines())
def test_a_planted_change_of_a_shown_line_fails(number):
    lines = fixture_text().split("\n")
    original = lines[number - 1]
    planted = original.replace("2", "3", 1) if "2" in original else original + "x"
    lines[number - 1] = planted
    problems = checked("\n".join(lines))
    assert len(problems) == 1, problems
    assert "sessions.md:" in problems[0]
    assert ("exit status" in problems[0]) if docexamples.STATUS.match(original) else (
        "\n-" + planted + "\n" in problems[0] + "\n"), problems


# A text, and the start of the problem the checker finds in it.
PLANTED = [
    ("```console\n$ tav4 design lowpass --no-value-file\n...\n[exit status 2]\n```\n",
     "exit status 0, shown 2"),
    ("```console\n$ tav4 design lowpass --l 3 --no-value-file\n...\n```\n",
     "exit status 3, shown 0"),
    ("```console\n$ tav4 design lowpass --no-value-file\nInitial energy in C1\n...\n"
     "Initial energy in C1\n...\n```\n", "-Initial energy in C1"),
    ("```console\n$ ls\n```\n", "line 2: a session runs only tav4 and python3"),
    ("```console\nInitial energy in C1\n$ tav4 --version\n...\n```\n",
     "line 2: output before the first command"),
    ("```console\n```\n", "line 1: a console block without a command"),
    ("    $ tav4 design lowpass\n", "sessions.md:1: a command with its prompt outside"),
    ("```sh\n$ python3 -c 'print(1)'\n```\n", "sessions.md:2: a command with its prompt in a"),
]


@pytest.mark.parametrize("text,problem", PLANTED, ids=[problem for _, problem in PLANTED])
def test_a_planted_fault_is_found(text, problem):
    problems = checked(text)
    assert len(problems) == 1 and problem in problems[0], problems


# (shown, printed, whether they match): the ellipsis stands for any number of lines, none too.
MATCHES = [
    (["a", "b"], ["a", "b"], True),
    (["a", "b"], ["a", "b", "c"], False),
    (["a", "..."], ["a", "b", "c"], True),
    (["...", "c"], ["a", "b", "c"], True),
    (["a", "...", "c"], ["a", "c"], True),
    (["a", "...", "b", "...", "d"], ["a", "x", "b", "y", "d"], True),
    (["a", "...", "c", "...", "b"], ["a", "b", "c"], False),
    (["a", "...", "a"], ["a"], False),
    (["..."], [], True),
]


@pytest.mark.parametrize("shown,printed,match", MATCHES)
def test_ellipsis(shown, printed, match):
    assert docexamples.matches(shown, printed) == match
