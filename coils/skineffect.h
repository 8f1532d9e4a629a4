// SPDX-License-Identifier: GPL-3.0-or-later
// The AC resistance of round copper wire by the skin effect of an isolated straight wire, and
// the Q of a winding from it.
#pragma once

// Ohm metres: annealed copper at 20 degrees C (the international annealed copper standard).
inline constexpr long double copperResistivity = 1.7241e-8L;

// R_ac / R_dc of a round wire of radius a (m) at f (Hz), copper, from the exact solution for
// an isolated straight wire: Z / R_dc = (x/2) J0(x) / J1(x) with x = (1 - j) a / delta and
// delta = sqrt(2 rho / (omega mu0)). J1/J0 by its continued fraction (Gauss), which holds for
// every complex argument; for a / delta beyond 10^4 the asymptotic series
// a/(2 delta) + 1/4 + 3 delta/(32 a). The proximity of the neighbouring turns is not included:
// a close-wound coil's resistance is higher.
long double skinEffectRatio(long double wireRadius, long double frequency);

// Ohms of `length` metres of copper wire of diameter d at f (Hz): the DC resistance
// rho l / (pi d^2 / 4) times skinEffectRatio.
long double wireResistance(long double length, long double wireDiameter, long double frequency);

// 2 pi f L / R.
long double qualityFactor(long double inductance, long double resistance, long double frequency);

// Metres of wire in a winding of circles: the sum of 2 pi r times each turn's weight.
struct Winding;
long double windingWireLength(const Winding &winding);
