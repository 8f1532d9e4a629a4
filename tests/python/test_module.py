# SPDX-License-Identifier: GPL-3.0-or-later
"""The Python module tav4 against the tav4 command line built beside it: the same documents for
the same inputs, the waveform array against the CSV export, the exceptions with the program's
messages, and concurrent calls from threads."""
import csv
import gc
import json
import os
import subprocess
import sys
import threading

import numpy
import pytest

import tav4

TAV4 = os.environ["TAV4_BINARY"]
DESIGNS = ["lowpass", "asymmetrical", "symmetrical", "transformer"]


def command_line(arguments, folder):
    """Runs the tav4 binary in `folder`: exit status, standard output and standard error."""
    run = subprocess.run([TAV4] + arguments, cwd=folder, capture_output=True, text=True,
                         check=False)
    return run.returncode, run.stdout, run.stderr


def options(inputs):
    """The command line's options for the module's keywords."""
    arguments = []
    for name, value in inputs.items():
        if value is True:
            arguments.append("--" + name.replace("_", "-"))
        elif isinstance(value, float):
            arguments += ["--" + name, repr(value)]
        else:
            arguments += ["--" + name.replace("_", "-"), str(value)]
    return arguments


# (design, keywords, exit status): every design in both modes, prefixed texts, floats, texts
# read as typed, refused pairs and faults.
CASES = [(design, {"mode": "c1"}, 0) for design in DESIGNS] + [
    (design, {"mode": "l1", "k": 1, "l": 3}, 0) for design in DESIGNS] + [
    ("lowpass", {"L2": "28.2m", "C1": "1n", "v1": "2k"}, 0),
    ("transformer", {"L2": 28.2e-3, "C2": 2.2e-11, "k": 2, "l": 3, "currents": "uA"}, 0),
    ("symmetrical", {"a": "0.5 ", "as_typed": True}, 0),
    ("asymmetrical", {"a": 0.25, "currents": "A"}, 0),
    ("lowpass", {"l": 3}, 3),
    ("transformer", {"mode": "l1", "l": 2}, 3),
    ("lowpass", {"L2": 0}, 1),
    ("lowpass", {"L2": "1e4000"}, 1),
    ("asymmetrical", {"a": 1}, 1),
]


@pytest.mark.parametrize("design,inputs,status", CASES)
def test_design_is_the_command_lines_json(design, inputs, status, tmp_path):
    code, out, err = command_line(["design", design, "--json", "--no-value-file"]
                                  + options(inputs), tmp_path)
    assert code == status
    expected = json.loads(out)
    if status == 0:
        assert tav4.design(design, **inputs) == expected
        return
    error = tav4.Refused if status == 3 else tav4.Fault
    with pytest.raises(error) as raised:
        tav4.design(design, **inputs)
    assert str(raised.value) == expected["message"] == err.rstrip("\n")
    assert raised.value.result == expected


def test_design_values_are_floats_and_ints():
    result = tav4.design("lowpass")
    assert result["values"]["C2"] == 3.6e-10
    assert type(result["values"]["k"]) is int and type(result["values"]["L1"]) is float
    assert result["status"] == "ok" and result["message"] is None
    assert result["report"][-1] == "Energy transfer time:    15.8269 µs"


def test_value_file_only_when_asked(tmp_path, monkeypatch):
    monkeypatch.chdir(tmp_path)
    assert tav4.design("transformer")["value_file"] is None
    assert os.listdir(tmp_path) == []
    path = tmp_path / "coil.val"
    assert tav4.design("transformer", value_file=path)["value_file"] == str(path)
    command_line(["design", "transformer"], tmp_path)
    assert path.read_bytes() == (tmp_path / "vondt4.val").read_bytes()


def test_value_file_that_cannot_be_written(tmp_path):
    path = tmp_path / "missing" / "v.val"
    with pytest.raises(tav4.Fault) as raised:
        tav4.design("lowpass", value_file=path)
    assert str(raised.value) == f"{path}: File not found."
    assert raised.value.result["status"] == "fault"
    assert raised.value.result["report"][-1].startswith("Energy transfer time:")


def read_csv(path, header=("t (s)", "v1 (V)", "i1 (A)", "v2 (V)", "i2 (A)")):
    with open(path, newline="", encoding="utf-8") as table:
        rows = list(csv.reader(table))
    assert rows[0] == list(header)
    return numpy.array([[float(cell) for cell in row] for row in rows[1:]])


HIGHER_ORDER_COLUMNS = {
    3: ("t (s)", "v1 (V)", "v2 (V)", "v3 (V)", "i(L1) (A)", "i(L2) (A)", "i(L3) (A)"),
    4: ("t (s)", "v1 (V)", "v2 (V)", "v3 (V)", "v4 (V)", "i(L1) (A)", "i(L2) (A)",
        "i(L3) (A)", "i(L4) (A)"),
}


# Every network, and with losses: the losses of the design reach its table as they reach the
# CSV export of the same call.
@pytest.mark.parametrize("design,inputs,samples", [
    ("lowpass", {}, 300),
    ("asymmetrical", {"mode": "l1", "k": 1, "l": 3}, 50),
    ("symmetrical", {"a": "0.25"}, 1),
    ("transformer", {"k": 2, "l": 3, "C2": "22p"}, 1000),
    ("lowpass", {"Q1": 100, "R2": "20", "rload": "1M", "streamer": "5p"}, 300),
    ("magnifier", {"k": 3, "l": 4, "m": 9}, 300),
    ("ladder6", {"mode": "l1", "Q1": 80, "Q3": 200}, 200),
    ("ladder8", {"C1": "2n", "R4": 50, "rload": "10M"}, 400),
])
def test_waveforms_are_the_csv_export(design, inputs, samples, tmp_path):
    code, _, err = command_line(["design", design, "--no-value-file", "--csv", "w.csv",
                                 "--samples", str(samples)] + options(inputs), tmp_path)
    assert (code, err) == (0, "")
    table = tav4.waveforms(tav4.design(design, **inputs), samples=samples)
    nodes = {"magnifier": 3, "ladder6": 3, "ladder8": 4}.get(design)
    header = HIGHER_ORDER_COLUMNS[nodes] if nodes else ("t (s)", "v1 (V)", "i1 (A)", "v2 (V)",
                                                        "i2 (A)")
    assert table.shape == (samples + 1, len(header)) and table.dtype == numpy.float64
    assert numpy.array_equal(table, read_csv(tmp_path / "w.csv", header))


def test_waveforms_of_the_command_lines_document(tmp_path):
    _, out, _ = command_line(["design", "lowpass", "--json", "--C1", "470p"], tmp_path)
    assert numpy.array_equal(tav4.waveforms(json.loads(out)),
                             tav4.waveforms(tav4.design("lowpass", C1="470p")))


@pytest.mark.parametrize("call,error,message", [
    (lambda: tav4.design("lowpass", C1="1,5"), ValueError,
     "C1 \"1,5\": unusable character ',' at position 2"),
    (lambda: tav4.design("lowpass", k="1.5"), ValueError, "k \"1.5\": "),
    (lambda: tav4.design("bandpass"), ValueError,
     "design \"bandpass\": not one of lowpass, asymmetrical, symmetrical, transformer"),
    (lambda: tav4.design("lowpass", mode="c2"), ValueError, "mode \"c2\""),
    (lambda: tav4.design("lowpass", currents="kA"), ValueError, "currents \"kA\""),
    (lambda: tav4.design("lowpass", L2=True), TypeError, "L2 must be a number, a text or a path"),
    (lambda: tav4.design("lowpass", L2=[1]), TypeError, "L2 must be a number, a text or a path"),
    (lambda: tav4.design("lowpass", value_file=""), ValueError, "value_file"),
    # Texts the command line would not read whole, keywords it would not see.
    (lambda: tav4.design("lowpass", L2="\udc80"), ValueError,
     "L2: the text is no Unicode text (it holds a lone surrogate)"),
    (lambda: tav4.losses("lowpass", Q1="100\x00 and the rest"), ValueError,
     "Q1: the text holds a NUL character"),
    (lambda: tav4.losses("lowpass", Q1="\ud800"), ValueError, "Q1: the text is no Unicode text"),
    (lambda: tav4.losses("lowpass", Q1=False), TypeError,
     "Q1=False: --Q1 takes a value, not a bool"),
    (lambda: tav4.losses("lowpass", Q1={}), TypeError,
     "Q1={}: --Q1 takes one value, and an empty dict gives none"),
    (lambda: tav4.waveforms(tav4.design("lowpass"), samples=0), ValueError,
     "samples 0: not between 1 and 1000000"),
    (lambda: tav4.waveforms({"status": "refused"}), ValueError,
     "the result is not of a completed design"),
    (lambda: tav4.waveforms({"status": "ok", "mode": "c1"}), ValueError,
     "the result has no \"design\""),
    (lambda: tav4.modes("lowpass", max_l=1), ValueError, "--max-l: Value 1 not in range"),
    (lambda: tav4.modes("lowpass", bogus=1), ValueError, "The following argument"),
    (lambda: tav4.parts("lowpass", series="E7"), ValueError,
     "--series \"E7\": the series are E6, E12, E24, E48 and E96"),
    (lambda: tav4.parts("lowpass", l=3), tav4.Refused,
     "The difference between the multipliers must be odd"),
    (lambda: tav4.parts("lowpass", L2=0), tav4.Fault, "Floating point division by zero."),
    (lambda: tav4.coupling(f1="250.1k", f2="244.7k", fa="196.1k", fb="186.4k"), tav4.Refused,
     "FA < FB fails"),
])
def test_errors_carry_the_programs_messages(call, error, message):
    with pytest.raises(error) as raised:
        call()
    assert str(raised.value).startswith(message)


def test_refusals_and_faults_are_the_modules_own():
    assert issubclass(tav4.Refused, Exception) and issubclass(tav4.Fault, Exception)
    assert not issubclass(tav4.Refused, ValueError) and not issubclass(tav4.Fault, ValueError)


COUPLING = {"f1": "250.1k", "f2": "244.7k", "fa": "196.1k", "fb": "386.4k", "L1": "405u",
            "pairs": 2}


@pytest.mark.parametrize("subcommand,positionals,keywords,call", [
    ("modes", ["transformer"], {"max_l": 5, "mode": "l1"},
     lambda: tav4.modes("transformer", max_l=5, mode="l1")),
    ("modes", ["lowpass"], {"max_l": 4, "C1": 4.7e-10},
     lambda: tav4.run("modes", "lowpass", max_l=4, C1=4.7e-10)),
    ("coupling", [], COUPLING, lambda: tav4.coupling(**COUPLING)),
    ("parts", ["lowpass"], {"samples": 200, "seed": 7, "series": "E12", "threads": 2},
     lambda: tav4.parts("lowpass", samples=200, seed=7, series="E12", threads=2)),
    ("parts", ["transformer"], {"tol": ["C2=2", "k12=1%"], "samples": 100},
     lambda: tav4.parts("transformer", tol={"C2": 2, "k12": "1%"}, samples=100)),
    ("parts", ["lowpass"], {"with": ["C2=390p", "L1=15.5m"]},
     lambda: tav4.parts("lowpass", with_={"C2": "390p", "L1": "15.5m"})),
])
def test_subcommands_are_the_command_lines_json(subcommand, positionals, keywords, call,
                                                tmp_path):
    arguments = [subcommand] + positionals + ["--json"]
    for name, value in keywords.items():
        for item in value if isinstance(value, list) else [value]:
            arguments += ["--" + name.replace("_", "-"),
                          repr(item) if isinstance(item, float) else str(item)]
    code, out, err = command_line(arguments, tmp_path)
    assert (code, err) == (0, "")
    result = call()
    assert result == json.loads(out)
    assert list(result)[0] == "format" and result["format"] == 2  # the dict keeps the order


def test_run_takes_any_subcommand(tmp_path, monkeypatch):
    monkeypatch.chdir(tmp_path)
    assert tav4.run("design", "transformer", k=2, l=3) == tav4.design("transformer", k=2, l=3)
    rows = tmp_path / "rows.csv"
    rows.write_text("design,k,l\nlowpass,1,2\nlowpass,1,3\n", encoding="utf-8")
    records = tav4.run("design", batch=rows)
    assert [record["status"] for record in records] == ["ok", "refused"]
    assert os.listdir(tmp_path) == ["rows.csv"]  # no value file unless asked


# A process that sends itself SIGINT once a long batch has written its first value file.
INTERRUPTED_BATCH = r"""
import os, signal, sys, threading, time
import tav4
rows, folder = sys.argv[1], sys.argv[2]
def interrupt():
    while not os.listdir(folder):
        time.sleep(0.001)
    os.kill(os.getpid(), signal.SIGINT)
threading.Thread(target=interrupt, daemon=True).start()
try:
    tav4.run("design", "lowpass", batch=rows, value_files=folder)
    print("completed")
except KeyboardInterrupt:
    print("interrupted", len(os.listdir(folder)))
"""


def test_ctrl_c_ends_a_long_call(tmp_path):
    """The call raises KeyboardInterrupt soon after the signal: its rows stop being designed."""
    rows = tmp_path / "rows.csv"
    rows.write_text("L2\n" + "28.2m\n" * 20000, encoding="utf-8")
    folder = tmp_path / "vals"
    folder.mkdir()
    run = subprocess.run([sys.executable, "-c", INTERRUPTED_BATCH, str(rows), str(folder)],
                         capture_output=True, text=True, check=False)
    words = run.stdout.split()
    assert words[0] == "interrupted", run.stdout + run.stderr
    assert 0 < int(words[1]) < 20000


def test_design_inside_a_finalizer_during_a_design():
    """A collection while a result is made may run a finalizer that designs again."""
    expected_outer = tav4.design("lowpass")
    expected_inner = tav4.design("lowpass", C1="470p")
    inner = []

    class Designs:
        def __init__(self):
            self.cycle = self

        def __del__(self):
            inner.append(tav4.design("lowpass", C1="470p"))

    thresholds = gc.get_threshold()
    gc.set_threshold(1)
    try:
        outer = []
        for _ in range(20):
            Designs()
            outer.append(tav4.design("lowpass"))
    finally:
        gc.set_threshold(*thresholds)
    gc.collect()
    assert inner and all(result == expected_inner for result in inner)
    assert all(result == expected_outer for result in outer)


def test_concurrent_calls_from_threads():
    pairs = [(k, l) for k in range(1, 12) for l in range(k + 1, 13) if (l - k) % 2 == 1]
    expected = {pair: tav4.design("transformer", k=pair[0], l=pair[1]) for pair in pairs}
    found = {}
    failures = []

    def work(offset):
        try:
            for round_ in range(4):
                for index, pair in enumerate(pairs):
                    if (index + offset + round_) % 3 == 0:
                        found[(offset, round_, pair)] = tav4.design(
                            "transformer", k=pair[0], l=pair[1])
                tav4.waveforms(expected[pairs[offset % len(pairs)]], samples=2000)
        except Exception as error:  # pylint: disable=broad-except
            failures.append(error)

    threads = [threading.Thread(target=work, args=(offset,)) for offset in range(8)]
    for thread in threads:
        thread.start()
    for thread in threads:
        thread.join()
    assert failures == []
    assert found and all(result == expected[key[2]] for key, result in found.items())


def test_every_function_has_a_docstring():
    for name in ["design", "waveforms", "modes", "coupling", "parts", "run", "Refused", "Fault"]:
        assert len(getattr(tav4, name).__doc__ or "") > 80, name
    assert tav4.__doc__ and tav4.__version__
