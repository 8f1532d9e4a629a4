# SPDX-License-Identifier: GPL-3.0-or-later
"""tav4.losses, tav4.stress, tav4.coil_* and the higher-order networks of tav4.design and
tav4.modes against the tav4 command line's --json for the same inputs, and their refusals and
errors with the program's messages."""
import json
import os
import re
import subprocess
import threading

import pytest

import tav4

TAV4 = os.environ["TAV4_BINARY"]
SECONDARY = "solenoid:diameter=0.1,turns=800,pitch=0.5mm,wire=0.4mm"
SPIRAL = {"kind": "spiral", "inner_diameter": 0.15, "turns": 8, "pitch": "12mm", "wire": "6mm"}
SPIRAL_TEXT = "spiral:inner-diameter=0.15,turns=8,pitch=12mm,wire=6mm"
FIT_PRIMARY = {"kind": "spiral", "inner_diameter": 0.15, "pitch": "12mm", "wire": "6mm"}
FIT_PRIMARY_TEXT = "spiral:inner-diameter=0.15,pitch=12mm,wire=6mm"
MMC = {"C": "0.15u", "V": 2000, "Ipk": 300, "Irms": 10, "esr": 0.01, "dvdt": "1G"}
MMC_TEXT = "C=0.15u,V=2000,Ipk=300,Irms=10,esr=0.01,dvdt=1G"


def command_line(arguments, folder):
    """Runs the tav4 binary in `folder`: exit status, standard output and standard error."""
    run = subprocess.run([TAV4] + arguments + ["--json"], cwd=folder, capture_output=True,
                         text=True, check=False)
    return run.returncode, run.stdout, run.stderr


def message(err):
    """Standard error without the program's name before each line and the usage after it."""
    err = err.split("\nUsage: ")[0].rstrip("\n")
    return re.sub(r"^tav4( [a-z0-9]+)*: ", "", err, flags=re.MULTILINE)


# (call, the same run's command line): every new function and each higher-order network.
CASES = [
    (lambda: tav4.design("ladder6", k=1, l=2, m=3, C1=1e-9, L3="28.2m"),
     ["design", "ladder6", "--k", "1", "--l", "2", "--m", "3", "--C1", "1e-09", "--L3", "28.2m"]),
    (lambda: tav4.design("magnifier", mode="l1", C3="22p", i1=5),
     ["design", "magnifier", "--mode", "l1", "--C3", "22p", "--i1", "5"]),
    (lambda: tav4.design("ladder8", k=1, l=2, m=3, n=4, L4=0.01),
     ["design", "ladder8", "--k", "1", "--l", "2", "--m", "3", "--n", "4", "--L4", "0.01"]),
    (lambda: tav4.modes("magnifier", max_m=5), ["modes", "magnifier", "--max-m", "5"]),
    (lambda: tav4.modes("ladder6", mode="l1", max_m=9, C1="2n"),
     ["modes", "ladder6", "--mode", "l1", "--max-m", "9", "--C1", "2n"]),
    (lambda: tav4.modes("ladder8", max_m=5), ["modes", "ladder8", "--max-m", "5"]),
    (lambda: tav4.losses("lowpass", Q1=100, Q2=200, target=0.9),
     ["losses", "lowpass", "--Q1", "100", "--Q2", "200", "--target", "0.9"]),
    (lambda: tav4.losses("transformer", mode="l1", k=1, l=3, R1=0.5, R2="40", rload="1M",
                         streamer="5p", halfcycles=3),
     ["losses", "transformer", "--mode", "l1", "--k", "1", "--l", "3", "--R1", "0.5", "--R2",
      "40", "--rload", "1M", "--streamer", "5p", "--halfcycles", "3"]),
    (lambda: tav4.stress("lowpass", bps=100, mmc=MMC, margin=10),
     ["stress", "lowpass", "--bps", "100", "--mmc", MMC_TEXT, "--margin", "10"]),
    (lambda: tav4.stress("transformer", Q1=50, quench="12u"),
     ["stress", "transformer", "--Q1", "50", "--quench", "12u"]),
    (lambda: tav4.coil_secondary(diameter=0.1, turns=800, pitch="0.5mm", wire="0.4mm",
                                 topload={"kind": "toroid", "outer": 0.5, "tube": 0.12},
                                 gap="50mm", base=0.5),
     ["coil", "secondary", "--diameter", "0.1", "--turns", "800", "--pitch", "0.5mm", "--wire",
      "0.4mm", "--topload", "toroid:outer=0.5,tube=0.12", "--gap", "50mm", "--base", "0.5"]),
    (lambda: tav4.coil_secondary(diameter=0.1, turns=800, length=0.4, wire="0.4mm",
                                 frequency="300k"),
     ["coil", "secondary", "--diameter", "0.1", "--turns", "800", "--length", "0.4", "--wire",
      "0.4mm", "--frequency", "300k"]),
    (lambda: tav4.coil_primary("cone", inner_diameter=0.15, turns=8, pitch="12mm", wire="6mm",
                               angle=30, frequency="300k"),
     ["coil", "primary", "cone", "--inner-diameter", "0.15", "--turns", "8", "--pitch", "12mm",
      "--wire", "6mm", "--angle", "30", "--frequency", "300k"]),
    (lambda: tav4.coil_topload("toroid", outer=0.5, tube=0.12, height=1),
     ["coil", "topload", "toroid", "--outer", "0.5", "--tube", "0.12", "--height", "1"]),
    (lambda: tav4.coil_coupling(primary=SPIRAL, secondary=SECONDARY, height=0.05),
     ["coil", "coupling", "--primary", SPIRAL_TEXT, "--secondary", SECONDARY, "--height",
      "0.05"]),
    (lambda: tav4.coil_fit("transformer", k=17, l=20, secondary=SECONDARY, primary=FIT_PRIMARY),
     ["coil", "fit", "transformer", "--k", "17", "--l", "20", "--secondary", SECONDARY,
      "--primary", FIT_PRIMARY_TEXT]),
    (lambda: tav4.drive(C1="1u", L1="100u", L2="50m", C2="2n", k12=0.2, bus=100,
                        halfcycles=10, ringdown="1m", bps=100, breakout="20k"),
     ["drive", "--C1", "1u", "--L1", "100u", "--L2", "50m", "--C2", "2n", "--k12", "0.2",
      "--bus", "100", "--halfcycles", "10", "--ringdown", "1m", "--bps", "100", "--breakout",
      "20k"]),
    (lambda: tav4.drive(C1="1u", L2="50m", C2="2n", k12=0.2, bus=100, halfcycles=10,
                        solve_L1=True, bridge="half", Q2=2000, bps=200, mmc=MMC),
     ["drive", "--C1", "1u", "--L2", "50m", "--C2", "2n", "--k12", "0.2", "--bus", "100",
      "--halfcycles", "10", "--solve-L1", "--bridge", "half", "--Q2", "2000", "--bps", "200",
      "--mmc", MMC_TEXT]),
    (lambda: tav4.design("lowpass", C1="470p", save_design="lp.tav4"),
     ["design", "lowpass", "--C1", "470p", "--save-design", "lp.tav4", "--no-value-file"]),
    (lambda: tav4.modes("ladder8", max_l=5), ["modes", "ladder8", "--max-l", "5"]),
    (lambda: tav4.losses("magnifier", Q3=300, target=0.5),
     ["losses", "magnifier", "--Q3", "300", "--target", "0.5"]),
    (lambda: tav4.stress("ladder8", bps=50, mmc=MMC, Q4=200),
     ["stress", "ladder8", "--bps", "50", "--mmc", MMC_TEXT, "--Q4", "200"]),
    (lambda: tav4.parts("ladder6", samples=100, tol={"L3": 2}, Q1=100),
     ["parts", "ladder6", "--samples", "100", "--tol", "L3=2", "--Q1", "100"]),
    (lambda: tav4.parts("magnifier", with_={"k12": 0.66}),
     ["parts", "magnifier", "--with", "k12=0.66"]),
    (lambda: tav4.coil_fit("magnifier", k=5, l=6, m=7, secondary=SECONDARY,
                           primary={"kind": "helix", "inner_diameter": 0.15, "pitch": "8mm",
                                    "wire": "4mm"}),
     ["coil", "fit", "magnifier", "--k", "5", "--l", "6", "--m", "7", "--secondary", SECONDARY,
      "--primary", "helix:inner-diameter=0.15,pitch=8mm,wire=4mm"]),
]


@pytest.mark.parametrize("call,arguments", CASES)
def test_functions_are_the_command_lines_json(call, arguments, tmp_path, monkeypatch):
    code, out, err = command_line(arguments, tmp_path)
    assert (code, err) == (0, "")
    monkeypatch.chdir(tmp_path)
    assert call() == json.loads(out)


def test_design_files_of_the_networks(tmp_path, monkeypatch):
    """Design files saved from Python, read by the command line and by tav4.design and
    tav4.losses; no value file is written on the way."""
    monkeypatch.chdir(tmp_path)
    tav4.design("ladder6", k=1, l=4, m=5, save_design="ladder.tav4")
    _, out, _ = command_line(["design", "ladder6", "--file", "ladder.tav4"], tmp_path)
    assert tav4.design("ladder6", file="ladder.tav4") == json.loads(out)
    assert json.loads(out)["multipliers"] == [1, 4, 5]
    assert tav4.design("transformer", Q1=80, save_design="t.tav4")["value_file"] is None
    _, out, _ = command_line(["losses", "--file", "t.tav4", "--rload", "100k"], tmp_path)
    assert tav4.losses(file=tmp_path / "t.tav4", rload="100k") == json.loads(out)
    assert sorted(os.listdir(tmp_path)) == ["ladder.tav4", "t.tav4"]


# (call, the same run's command line, the exception, the start of its message): the exit
# status 3 is tav4.Refused, 2 ValueError, 1 tav4.Fault.
FAILURES = [
    (lambda: tav4.design("ladder6", k=1, l=3, m=5), ["design", "ladder6", "--k", "1", "--l",
     "3", "--m", "5"], tav4.Refused, "Mode 1:3:5 breaks the transfer rule"),
    (lambda: tav4.design("magnifier", L2="1m"), ["design", "magnifier", "--L2", "1m"],
     ValueError, "The following arguments were not expected: 1m --L2"),
    (lambda: tav4.design("ladder8", C1="1,5"), ["design", "ladder8", "--C1", "1,5"],
     ValueError, "--C1 \"1,5\": unusable character ','"),
    (lambda: tav4.modes("magnifier", max_m=1), ["modes", "magnifier", "--max-m", "1"],
     ValueError, "--max-l: Value 1 not in range"),
    (lambda: tav4.losses("lowpass", l=3, Q1=100), ["losses", "lowpass", "--l", "3", "--Q1",
     "100"], tav4.Refused, "The difference between the multipliers must be odd"),
    (lambda: tav4.losses("lowpass", l=100000, Q1=100, target=0.5), ["losses", "lowpass", "--l",
     "100000", "--Q1", "100", "--target", "0.5"], tav4.Refused,
     "Mode 1,100000 is refused: the analyses take multipliers from -1000 to 1000"),
    (lambda: tav4.losses("lowpass", Q1=-1), ["losses", "lowpass", "--Q1", "-1"], ValueError,
     "--Q1: the quality factor must be a finite number above 0"),
    (lambda: tav4.losses("lowpass", Q1=1, R1=1), ["losses", "lowpass", "--Q1", "1", "--R1",
     "1"], ValueError, "--R1 excludes --Q1"),
    (lambda: tav4.losses("lowpass", L2=0), ["losses", "lowpass", "--L2", "0"], tav4.Fault,
     "Floating point division by zero."),
    (lambda: tav4.stress("lowpass", bps=10, mmc="C=1u"), ["stress", "lowpass", "--bps", "10",
     "--mmc", "C=1u"], ValueError, "--mmc: the capacitor's V= is missing"),
    (lambda: tav4.stress("symmetrical", mode="l1", l=2), ["stress", "symmetrical", "--mode",
     "l1", "--l", "2"], tav4.Refused,
     "The multipliers must be odd, with double odd difference"),
    (lambda: tav4.coil_secondary(diameter=-1, turns=800, pitch="0.5mm", wire="0.4mm"),
     ["coil", "secondary", "--diameter", "-1", "--turns", "800", "--pitch", "0.5mm", "--wire",
      "0.4mm"], ValueError, "secondary diameter: -1.00000 m is not a positive size"),
    (lambda: tav4.coil_topload("cube", diameter=1, height=1), ["coil", "topload", "cube",
     "--diameter", "1", "--height", "1"], ValueError, "kind: cube not in {sphere,toroid}"),
    (lambda: tav4.coil_fit("transformer", secondary=SECONDARY, primary=FIT_PRIMARY),
     ["coil", "fit", "transformer", "--secondary", SECONDARY, "--primary", FIT_PRIMARY_TEXT],
     tav4.Refused, "no such primary: a spiral of inner diameter 150.000 mm"),
    (lambda: tav4.coil_fit("ladder6", secondary=SECONDARY, primary=FIT_PRIMARY),
     ["coil", "fit", "ladder6", "--secondary", SECONDARY, "--primary", FIT_PRIMARY_TEXT],
     ValueError, "the ladder6 network has no coupled coils"),
    (lambda: tav4.design("magnifier", mode="l1", k=1, l=3, m=7), ["design", "magnifier",
     "--mode", "l1", "--k", "1", "--l", "3", "--m", "7"], tav4.Refused,
     "Mode 1:3:7 breaks the transfer rule from L1"),
    (lambda: tav4.design("ladder8", v1="1e4950"), ["design", "ladder8", "--v1", "1e4950"],
     tav4.Fault, "Floating point overflow."),
    (lambda: tav4.drive(C1="1u", L1="100u", L2="50m", C2="2n", k12=1, bus=100, halfcycles=5),
     ["drive", "--C1", "1u", "--L1", "100u", "--L2", "50m", "--C2", "2n", "--k12", "1", "--bus",
      "100", "--halfcycles", "5"], ValueError, "The coupling k12 must lie from 0 up to"),
    (lambda: tav4.drive(C1="1u", L1="100u", L2="50m", C2="2n", k12=0.2, bus=100, Q1=5,
                        solve_ontime=150),
     ["drive", "--C1", "1u", "--L1", "100u", "--L2", "50m", "--C2", "2n", "--k12", "0.2",
      "--bus", "100", "--Q1", "5", "--solve-ontime", "150"], tav4.Refused,
     "The primary current levels off at 73.54 A"),
]


@pytest.mark.parametrize("call,arguments,error,start", FAILURES)
def test_failures_carry_the_programs_messages(call, arguments, error, start, tmp_path):
    code, out, err = command_line(arguments, tmp_path)
    assert code == {tav4.Refused: 3, ValueError: 2, tav4.Fault: 1}[error]
    with pytest.raises(error) as raised:
        call()
    assert str(raised.value) == message(err)
    assert str(raised.value).startswith(start)
    if error is not ValueError:
        assert raised.value.result == (json.loads(out) if out else None)


@pytest.mark.parametrize("design", ["lowpass", "ladder6"])
def test_a_deeply_nested_design_file_is_refused_at_once(design, tmp_path):
    """100,000 nested arrays: refused at the fourth bracket, the interpreter unharmed."""
    deep = tmp_path / "deep.tav4"
    deep.write_text('{"format": 2, "design": "%s", "inputs": ' % design + "[" * 100000
                    + "]" * 100000 + "}")
    with pytest.raises(ValueError) as raised:
        tav4.design(design, file=deep)
    assert str(raised.value) == ('Design file "%s" nests objects and arrays more than 3 deep,'
                                 " deeper than a design file does." % deep)


@pytest.mark.parametrize("call,start", [
    (lambda: tav4.stress("lowpass", bps=1, mmc={"C": "1u,V=5000"}),
     "mmc: \"1u,V=5000\" holds ','"),
    (lambda: tav4.coil_coupling(primary={"kind": "spiral:x", "turns": 8}, secondary=SECONDARY,
                                height=0), "primary: \"spiral:x\" holds ':'"),
    (lambda: tav4.coil_secondary(diameter=0.1, turns=800, pitch="0.5mm", wire="0.4mm",
                                 topload={"kind": "sphere", "diameter=1": 1}),
     "topload: \"diameter=1\" holds '='"),
])
def test_an_item_cannot_add_items(call, start):
    with pytest.raises(ValueError) as raised:
        call()
    assert str(raised.value).startswith(start)


def test_concurrent_analyses_from_threads():
    calls = [lambda: tav4.losses("lowpass", Q1=100, Q2=200, target=0.9),
             lambda: tav4.stress("transformer", Q1=50, bps=10),
             lambda: tav4.design("ladder8", k=1, l=2, m=3, n=4),
             lambda: tav4.coil_fit("transformer", k=17, l=20, secondary=SECONDARY,
                                   primary=FIT_PRIMARY)]
    expected = [call() for call in calls]
    found = []

    def work(offset):
        for round_ in range(6):
            index = (offset + round_) % len(calls)
            found.append((index, calls[index]()))

    threads = [threading.Thread(target=work, args=(offset,)) for offset in range(6)]
    for thread in threads:
        thread.start()
    for thread in threads:
        thread.join()
    assert len(found) == 36 and all(result == expected[index] for index, result in found)


def test_a_fit_refusal_keeps_both_lines_and_the_nearest_mode():
    with pytest.raises(tav4.Refused) as raised:
        tav4.coil_fit("transformer", secondary=SECONDARY, primary=FIT_PRIMARY)
    lines = str(raised.value).split("\n")
    assert len(lines) == 2 and lines[1].startswith("the nearest mode it reaches is k=4, l=5")
    assert raised.value.result["nearest_mode"]["k"] == 4


def test_new_functions_have_docstrings():
    for name in ["losses", "stress", "drive", "coil_secondary", "coil_primary", "coil_coupling",
                 "coil_topload", "coil_fit"]:
        assert len(getattr(tav4, name).__doc__ or "") > 200, name
    assert "ladder6" in tav4.design.__doc__ and "max_m" in tav4.modes.__doc__
    assert "inner_diameter" in tav4.coil_fit.__doc__
