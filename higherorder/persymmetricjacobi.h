// SPDX-License-Identifier: GPL-3.0-or-later
// The persymmetric Jacobi matrix of given eigenvalues, by the Lanczos process.
#pragma once

#include "extended.h"

#include <cstdint>
#include <vector>

// The symmetric tridiagonal matrix K = C^(-1/2) G C^(-1/2) of a network with natural angular
// frequencies n_i (rad/s, w0 = 1), mirror-symmetric across its anti-diagonal. The
// off-diagonal is negative, as the nodal matrix of coils between nodes makes it.
struct JacobiMatrix
{
    std::vector<Extended> diagonal; // a_1 .. a_n, (rad/s)^2
    std::vector<Extended> offDiagonal; // b_1 .. b_(n-1), negative
    std::vector<Extended> eigenvalues; // n_i^2, rising
    // modes[i][j]: node j of the orthonormal eigenvector of eigenvalue i.
    std::vector<std::vector<Extended>> modes;
};

// From rising multipliers n_1 < n_2 < ... (at least two): the first-component weights
// w_i ~ 1 / |prod_(j != i) (lambda_i - lambda_j)| and the Lanczos process on diag(lambda)
// started from sqrt(w), in 80-bit arithmetic with full reorthogonalization, for any order.
// A floating-point fault throws FloatFault.
JacobiMatrix persymmetricJacobi(const std::vector<int32_t> &multipliers);

// The matrix for a start from a current in the first coil: the weights w_i ~ n_i / |prod|.
// Then the last components of the modes are q_ni ~ +-q_1i / n_i, so that at T = pi/(2 w0),
// with odd multipliers whose steps are 2 modulo 4, every node but the last is at rest. Not
// persymmetric.
JacobiMatrix inductiveStartJacobi(const std::vector<int32_t> &multipliers);
