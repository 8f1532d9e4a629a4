// SPDX-License-Identifier: GPL-3.0-or-later
// StateModes: Eigen's real eigensolver, in the precision of T, on the balanced state matrix.
#include "statemodes.h"

#include "lossynetwork.h"

#include <Eigen/Dense>
#include <Eigen/Eigenvalues>

// Finds the modes of x' = A x from one eigen-decomposition, made in the constructor and only read
// afterwards. The constructor scales the states, decomposes the scaled matrix and keeps its
// eigenvalues, its eigenvectors W and the LU factors of W. modesOf scales an initial state the
// same way, solves for the share of each eigenvector in it and scales back, so further initial
// states cost a solve and no new decomposition.
template<class T> struct StateModes<T>::Decomposition
{
    using Complex = std::complex<T>;
    using Matrix = Eigen::Matrix<T, Eigen::Dynamic, Eigen::Dynamic>;
    using Vector = Eigen::Matrix<T, Eigen::Dynamic, 1>;
    using ComplexMatrix = Eigen::Matrix<Complex, Eigen::Dynamic, Eigen::Dynamic>;
    using ComplexVector = Eigen::Matrix<Complex, Eigen::Dynamic, 1>;

    Vector scale;
    ComplexVector lambda;
    ComplexMatrix W; // the eigenvectors of the balanced matrix
    Eigen::FullPivLU<ComplexMatrix> lu;
};

template<class T> StateModes<T>::StateModes(const std::vector<T> &A, const std::vector<T> &scale)
{
    using D = Decomposition;
    const Eigen::Index n = Eigen::Index(scale.size());
    auto d = std::make_shared<D>();
    d->scale = Eigen::Map<const typename D::Vector>(scale.data(), n);
    // RowMajor matches the layout of A; Eigen's default column order would read the transpose. A
    // must hold n * n numbers.
    const typename D::Matrix matrix
        = Eigen::Map<const Eigen::Matrix<T, Eigen::Dynamic, Eigen::Dynamic, Eigen::RowMajor>>(
            A.data(), n, n);
    // Entry (r, k) becomes A(r, k) * scale(r) / scale(k), so no scale may be zero. This similarity
    // transform leaves the eigenvalues those of A.
    const typename D::Matrix balanced
        = d->scale.asDiagonal() * matrix * d->scale.cwiseInverse().asDiagonal();
    Eigen::EigenSolver<typename D::Matrix> solver(balanced, true);
    if (solver.info() != Eigen::Success)
        throw LossError("The network's state matrix has no eigen-decomposition");
    d->lambda = solver.eigenvalues();
    d->W = solver.eigenvectors();
    d->lu = d->W.fullPivLu();
    m_decomposition = std::move(d);
}

template<class T> size_t StateModes<T>::size() const
{
    return size_t(m_decomposition->scale.size());
}

template<class T> std::vector<std::complex<T>> StateModes<T>::eigenvalues() const
{
    const auto &lambda = m_decomposition->lambda;
    return std::vector<std::complex<T>>(lambda.data(), lambda.data() + lambda.size());
}

template<class T> std::vector<StateMode<T>> StateModes<T>::modesOf(const std::vector<T> &x0) const
{
    using D = Decomposition;
    using Complex = std::complex<T>;
    const D &d = *m_decomposition;
    const Eigen::Index n = d.scale.size();
    typename D::ComplexVector balanced(n);
    for (Eigen::Index r = 0; r < n; ++r)
        balanced(r) = x0[size_t(r)] == 0 ? Complex(0) : Complex(x0[size_t(r)] * d.scale(r));
    // At t = 0 the modes must add up to the initial state, so the coefficients c solve W c = scale
    // * x0.
    const typename D::ComplexVector c = d.lu.solve(balanced);
    std::vector<StateMode<T>> modes;
    for (Eigen::Index j = 0; j < n; ++j) {
        const Complex lambda = d.lambda(j);
        if (lambda.imag() < 0)
            continue; // the conjugate of a mode taken with its partner
        // A conjugate pair adds z and its conjugate, which is 2 Re z; the factor 2 stands for the
        // skipped partner.
        const T factor = lambda.imag() > 0 ? T(2) : T(1);
        StateMode<T> mode { lambda, std::vector<Complex>(size_t(n)) };
        // Dividing by the scale takes the eigenvector back from the balanced variables to those of
        // x.
        for (Eigen::Index r = 0; r < n; ++r)
            mode.amplitude[size_t(r)] = factor * c(j) * (d.W(r, j) * Complex(T(1) / d.scale(r)));
        modes.push_back(std::move(mode));
    }
    return modes;
}

// The members are defined in this file, so a T other than these two would not link.
template class StateModes<long double>;
template class StateModes<double>;
