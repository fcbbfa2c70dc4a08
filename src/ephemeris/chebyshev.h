#pragma once
// Chebyshev series on a segment of time, interpolating values at the Chebyshev-Lobatto nodes: n
// nodes give the n coefficients of the polynomial of degree n - 1 through them. The nodes include
// both ends of the segment, so neighbouring segments share an end node and meet there exactly.
#include <vector>

namespace zorvant::ephemeris {

// The n Chebyshev-Lobatto nodes in the segment's normalised time x (-1 at its start, +1 at its
// end), ascending: x_j = -cos(pi j / (n - 1)), j = 0 .. n - 1. n >= 2.
std::vector<double> lobatto_nodes(int n);

// The linear map from the values at the n nodes of lobatto_nodes(n) to the Chebyshev coefficients
// c_0 .. c_{n-1} of the interpolating polynomial p(x) = sum c_k T_k(x) (a discrete cosine
// transform).
class LobattoFit {
 public:
  explicit LobattoFit(int nodes);
  int nodes() const { return nodes_; }
  // values[j * stride] = p(x_j); out receives nodes() coefficients.
  void fit(const double* values, int stride, double* out) const;

 private:
  int nodes_;
  std::vector<double> weights_;  // nodes()^2, row k: the weights of c_k
};

// The same map for any n distinct nodes in [-1, 1] (the inverse of the matrix T_k(x_j)), for
// nodes near Chebyshev-Lobatto ones, where that matrix is well conditioned.
class NodeFit {
 public:
  explicit NodeFit(const std::vector<double>& nodes);
  int nodes() const { return nodes_; }
  // values[j * stride] = p(nodes[j]); out receives nodes() coefficients.
  void fit(const double* values, int stride, double* out) const;

 private:
  int nodes_;
  std::vector<double> weights_;  // nodes()^2, row k: the weights of c_k
};

// T_0(x) .. T_{count-1}(x), by the three-term recurrence.
void chebyshev_polynomials(double x, int count, double* t);
// T_0'(x) .. T_{count-1}'(x) (derivatives in x), given T_k(x) in t.
void chebyshev_slopes(double x, int count, const double* t, double* dt);

}  // namespace zorvant::ephemeris
