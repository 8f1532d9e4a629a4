// SPDX-License-Identifier: GPL-3.0-or-later
// Conducting surfaces of revolution about the z axis, their charges by boundary elements: each
// profile cut into rings of uniform surface charge, collocated at the rings' midpoints, over a
// grounded plane z = 0 by images or isolated.
#pragma once

#include <memory>
#include <vector>

// Farads per metre.
inline constexpr long double vacuumPermittivity = 8.8541878128e-12L;

// One ring of the surface: a piece of its profile in the (r, z) half plane, metres, followed
// from s = 0 to s = 1 at a constant speed. An arc of the circle of centre (rc, zc) and radius
// rho from the angle `start` over `span` radians, or the segment from (r0, z0) to (r1, z1).
struct RingPanel
{
    bool arc = false;
    double rc = 0, zc = 0, rho = 0, start = 0, span = 0; // the arc
    double r0 = 0, z0 = 0, r1 = 0, z1 = 0; // the segment

    static RingPanel arcPiece(double rc, double zc, double rho, double start, double span);
    static RingPanel segment(double r0, double z0, double r1, double z1);

    double r(double s) const;
    double z(double s) const;
    double length() const; // m along the profile
    double area() const; // m^2 of the ring's surface
};

// The surfaces' potential coefficients, factorized once: for the potentials of the rings'
// midpoints (V) the surface charge densities that hold them, in units of 4 pi eps0 (C/m^2 per
// 4 pi eps0, so that the field at the surface is 4 pi times the density, V/m). The ring
// potentials are Maxwell's (the complete elliptic integral K), integrated by Gauss-Legendre
// rules, halved near a ring until it is short against its distance, and with the logarithmic
// singularity of a ring's own midpoint mapped away.
class RingCharges
{
public:
    RingCharges(std::vector<RingPanel> panels, bool grounded);
    ~RingCharges();
    RingCharges(RingCharges &&) noexcept;
    RingCharges &operator=(RingCharges &&) noexcept;

    const std::vector<RingPanel> &panels() const { return m_panels; }
    size_t size() const { return m_panels.size(); }

    // potentials: `columns` columns of size() midpoint potentials each (column after column);
    // the densities of each column in the same layout.
    std::vector<double> densities(const std::vector<double> &potentials, size_t columns = 1) const;

private:
    struct Factor;
    std::vector<RingPanel> m_panels;
    std::unique_ptr<Factor> m_factor;
};

// Coulombs: 4 pi eps0 times the sum of density times area over the rings [first, last).
long double ringsCharge(const RingCharges &charges, const double *density, size_t first,
                        size_t last);
