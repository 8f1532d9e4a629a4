# SPDX-License-Identifier: GPL-3.0-or-later
"""The unit table through Python: each quantity's texts in a keyword of a function that takes
it give what the plain decimal of their value gives, and its refused texts the message of the
command line."""
import pathlib

import pytest

import tav4

TABLE = pathlib.Path(__file__).resolve().parent.parent / "support" / "quantitycases.tsv"
RATING = {"C": "1n", "V": "2k", "Ipk": 300, "Irms": 10, "esr": "5m"}

# The function of each quantity, called with the text, and how its refusal names the input.
PROBES = {
    "number": (lambda text: tav4.losses("lowpass", Q1=text), "--Q1"),
    "share": (lambda text: tav4.design("lowpass", a=text), "a"),
    "percentage": (lambda text: tav4.stress("lowpass", bps=10, margin=text,
                                            mmc={**RATING, "dvdt": "200M"}), "--margin"),
    "capacitance": (lambda text: tav4.design("lowpass", C1=text), "C1"),
    "inductance": (lambda text: tav4.design("lowpass", L2=text), "L2"),
    "resistance": (lambda text: tav4.losses("lowpass", R1=text), "--R1"),
    "voltage": (lambda text: tav4.design("lowpass", v1=text), "v1"),
    "current": (lambda text: tav4.design("lowpass", mode="l1", k=1, l=3, i1=text), "i1"),
    "frequency": (lambda text: tav4.coil_secondary(diameter=0.1, turns=100, pitch="1mm",
                                                   wire="0.5mm", frequency=text), "--frequency"),
    "time": (lambda text: tav4.stress("lowpass", quench=text), "--quench"),
    "slew rate": (lambda text: tav4.stress("lowpass", bps=10, mmc={**RATING, "dvdt": text}),
                  "--mmc dvdt"),
    "length": (lambda text: tav4.coil_topload("sphere", diameter=text), "--diameter"),
    "angle": (lambda text: tav4.coil_primary("cone", inner_diameter=0.2, turns=5, pitch="10mm",
                                             wire="1mm", angle=text), "--angle"),
}


def cases():
    """The rows of the table: (quantity, text, value or None, message or None)."""
    rows = []
    for line in TABLE.read_text(encoding="utf-8").splitlines():
        if not line or line.startswith("#"):
            continue
        cells = line.split("\t")
        refused = cells[2] == "refused"
        rows.append(pytest.param(cells[0], cells[1], None if refused else cells[2],
                                 cells[3] if refused else None, id=f"{cells[0]} {cells[1]}"))
    return rows


def figures(result):
    """The document without the echo of the input texts."""
    return {key: value for key, value in result.items() if key != "inputs"}


@pytest.mark.parametrize("quantity,text,value,message", cases())
def test_unit_table(quantity, text, value, message):
    call, name = PROBES[quantity]
    if value is not None:
        # The value in the keyword's own unit: a bare percentage is in percent.
        plain = value + "e2" if quantity == "percentage" else value
        assert figures(call(text)) == figures(call(plain))
        return
    with pytest.raises(ValueError) as refused:
        call(text)
    assert str(refused.value).split("\n")[0] == f'{name} "{text}": {message}'
