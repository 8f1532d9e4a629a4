// SPDX-License-Identifier: GPL-3.0-or-later
#include "persymmetricjacobi.h"

namespace {

using ModeVector = std::vector<Extended>;

Extended dot(const ModeVector &a, const ModeVector &b)
{
    Extended sum(0);
    for (size_t i = 0; i < a.size(); ++i)
        sum = sum + a[i] * b[i];
    return sum;
}

void subtractMultiple(ModeVector &r, Extended factor, const ModeVector &v)
{
    for (size_t i = 0; i < r.size(); ++i)
        r[i] = r[i] - factor * v[i];
}

// The starting vector: sqrt of the normalized weights, the first components of the modes;
// each weight 1/|prod| times its factor.
ModeVector startingVector(const ModeVector &lambda, const ModeVector &factors)
{
    const size_t n = lambda.size();
    ModeVector weights(n);
    Extended total(0);
    for (size_t i = 0; i < n; ++i) {
        Extended product(1);
        for (size_t j = 0; j < n; ++j) {
            if (j != i)
                product = product * abs(lambda[i] - lambda[j]);
        }
        weights[i] = factors[i] / product;
        total = total + weights[i];
    }
    for (Extended &w : weights)
        w = sqrt(w / total);
    return weights;
}

JacobiMatrix lanczos(const std::vector<int32_t> &multipliers, bool inductiveStart)
{
    const size_t n = multipliers.size();
    JacobiMatrix jacobi;
    ModeVector factors;
    for (const int32_t m : multipliers) {
        jacobi.eigenvalues.push_back(Extended(m) * Extended(m));
        factors.push_back(inductiveStart ? Extended(m) : Extended(1));
    }
    const ModeVector &lambda = jacobi.eigenvalues;

    // basis[j]: the j-th Lanczos vector in the eigenvector coordinates.
    std::vector<ModeVector> basis { startingVector(lambda, factors) };
    for (size_t j = 0; j < n; ++j) {
        ModeVector r(n);
        for (size_t i = 0; i < n; ++i)
            r[i] = lambda[i] * basis[j][i];
        const Extended a = dot(basis[j], r);
        jacobi.diagonal.push_back(a);
        if (j + 1 == n)
            break;
        subtractMultiple(r, a, basis[j]);
        if (j > 0)
            subtractMultiple(r, -jacobi.offDiagonal[j - 1], basis[j - 1]);
        // Twice against every earlier vector: the basis stays orthonormal to rounding.
        for (int pass = 0; pass < 2; ++pass) {
            for (const ModeVector &v : basis)
                subtractMultiple(r, dot(v, r), v);
        }
        const Extended b = sqrt(dot(r, r));
        for (Extended &x : r)
            x = x / b;
        basis.push_back(r);
        jacobi.offDiagonal.push_back(-b);
    }
    // Every other Lanczos vector turned over, so that the off-diagonal is negative.
    jacobi.modes.assign(n, ModeVector(n));
    for (size_t i = 0; i < n; ++i) {
        for (size_t j = 0; j < n; ++j)
            jacobi.modes[i][j] = j % 2 ? -basis[j][i] : basis[j][i];
    }
    return jacobi;
}

} // namespace

JacobiMatrix persymmetricJacobi(const std::vector<int32_t> &multipliers)
{
    return lanczos(multipliers, false);
}

JacobiMatrix inductiveStartJacobi(const std::vector<int32_t> &multipliers)
{
    return lanczos(multipliers, true);
}
