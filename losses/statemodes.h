// SPDX-License-Identifier: GPL-3.0-or-later
// StateModes: the natural modes of a linear network x' = A x from the eigen-decomposition of
// its state matrix, and the modal amplitudes of any initial state.
#pragma once

#include <complex>
#include <memory>
#include <vector>

// One natural mode of x(t) = Re sum_j a_j exp(lambda_j t): a complex conjugate pair of
// eigenvalues is one mode (Im lambda > 0, its amplitude doubled); a real eigenvalue (an
// overdamped mode) is one mode of its own. The amplitudes are in the order of the state.
template<class T> struct StateMode
{
    std::complex<T> lambda; // 1/s
    std::vector<std::complex<T>> amplitude;
};

template<class T> class StateModes
{
public:
    // A: the n x n state matrix, row by row; scale: per state the square root of its
    // capacitance or inductance, so that in the variables scale * x (the square roots of
    // energies) the matrix is balanced and the eigensolver keeps the digits of the voltages
    // and of the currents alike. Throws LossError when the solver fails.
    StateModes(const std::vector<T> &A, const std::vector<T> &scale);

    size_t size() const;
    // The eigenvalues (1/s) in the solver's order, conjugates included.
    std::vector<std::complex<T>> eigenvalues() const;
    // The modes of exp(A t) x0.
    std::vector<StateMode<T>> modesOf(const std::vector<T> &x0) const;

private:
    struct Decomposition;
    std::shared_ptr<const Decomposition> m_decomposition;
};

extern template class StateModes<long double>;
extern template class StateModes<double>;
