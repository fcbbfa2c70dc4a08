#include "ephemeris/solar_system_table.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "ephemeris/chebyshev.h"
#include "ephemeris/table_cells.h"
#include "ephemeris/table_plan.h"

#ifndef ZORVANT2_DEFAULT_EPHEMERIS_PATH
#define ZORVANT2_DEFAULT_EPHEMERIS_PATH "/usr/share/libswe/ephe"
#endif

namespace zorvant::ephemeris {

std::string default_ephemeris_path() {
  const char* variable = std::getenv(kEphemerisPathVariable);
  if (variable && *variable) return variable;
  return ZORVANT2_DEFAULT_EPHEMERIS_PATH;
}

double SolarSystemTable::segment_days() const { return kShortestDays; }

double SolarSystemTable::segment_days(Body body) {
  return kPlan[static_cast<std::size_t>(body)].length;
}

int SolarSystemTable::coefficient_count(Body body) {
  return kPlan[static_cast<std::size_t>(body)].nodes;
}

std::string table_plan_text() {
  std::string text;
  for (int b = 0; b < kBodyCount; ++b) {
    char line[96];
    std::snprintf(line, sizeof line, "%s %.17g days, %d nodes%s\n", kBodyName[b], kPlan[b].length,
                  kPlan[b].nodes, kJumpsWithTheSun[b] ? ", split at the Sun's seams" : "");
    text += line;
  }
  return text;
}

TableLayout TableLayout::make(double first_jd, double last_jd) {
  TableLayout layout;
  layout.range_first_jd = first_jd;
  layout.range_last_jd = last_jd;
  layout.cell_days = kLongestDays;
  for (const SeriesShape& shape : kSeriesShapes) {
    SeriesLayout series;
    series.length = shape.plan.length;
    series.nodes = shape.plan.nodes;
    series.coefficients = shape.plan.nodes;
    while (static_cast<double>(1LL << series.shift) * series.length < kLongestDays) ++series.shift;
    for (int b = 0; b < kBodyCount; ++b) {
      if (!same_plan(kPlan[b], shape.plan)) continue;
      series.bodies.push_back(b);
      series.splits = series.splits || kJumpsWithTheSun[b];
    }
    series.segment_doubles = static_cast<std::size_t>(shape.lanes * series.coefficients);
    series.offset = layout.cell_doubles;
    layout.cell_doubles += series.segment_doubles << series.shift;
    layout.series.push_back(std::move(series));
  }
  for (SeriesLayout& series : layout.series) {
    if (!series.splits) continue;
    series.split_offset = layout.cell_doubles;
    layout.cell_doubles += kSplitMoments + series.segment_doubles;
  }
  return layout;
}

long long TableLayout::cell_of(double jd) const {
  return static_cast<long long>(std::floor((jd - kTableGridOriginJd) / cell_days));
}

void TableLayout::segment_ends(const SeriesLayout& of, long long k, double& start,
                               double& end) const {
  start = std::max(kTableGridOriginJd + static_cast<double>(k) * of.length, range_first_jd);
  end = std::min(kTableGridOriginJd + static_cast<double>(k + 1) * of.length, range_last_jd);
}

void TableLayout::segments_within(const SeriesLayout& of, long long first_cell,
                                  long long end_cell, long long& first, long long& last) const {
  const auto range_first =
      static_cast<long long>(std::floor((range_first_jd - kTableGridOriginJd) / of.length));
  const auto range_end =
      static_cast<long long>(std::ceil((range_last_jd - kTableGridOriginJd) / of.length));
  first = std::max(first_cell << of.shift, range_first);
  last = std::max(first, std::min((end_cell << of.shift) - 1, range_end - 1));
}

SolarSystemTable::SolarSystemTable(const TableLayout& layout, long long first_cell,
                                   long long end_cell, std::shared_ptr<const TableCells> cells)
    : layout_(layout), first_cell_(first_cell), cells_(std::move(cells)) {
  for (const SeriesLayout& series : layout_.series) {
    SeriesSpan span;
    layout_.segments_within(series, first_cell, end_cell, span.first, span.last);
    spans_.push_back(span);
  }
  // The seams of the shortest series: its segments' starts and the end of the last.
  kept_jumps_ = std::make_shared<KeptJumps>(spans_.front().first,
                                            spans_.front().last - spans_.front().first + 2);
  first_jd_ = std::max(kGridOriginJd + static_cast<double>(first_cell) * layout_.cell_days,
                       layout_.range_first_jd);
  last_jd_ = std::min(kGridOriginJd + static_cast<double>(end_cell) * layout_.cell_days,
                      layout_.range_last_jd);
}

const double* SolarSystemTable::segment_at(std::size_t s, double jd, double offset, double& x,
                                           double& per_unit) const {
  const SeriesLayout& series = layout_.series[s];
  const SeriesSpan& span = spans_[s];
  // Multiplying by the inverse of a power of 2 is dividing by it, exactly.
  const double inverse = 1.0 / series.length;
  const double position = ((jd - kGridOriginJd) + offset) * inverse;
  const long long k = std::clamp(static_cast<long long>(std::floor(position)), span.first, span.last);
  // The time within the segment from the segment's own start, as the fit placed its nodes: taken
  // from position, which counts up to some 20,000 segments, it would be rounded to 1e-11 days and
  // the bodies would jitter by that much of their motion (1e-12 AU for the Earth).
  double start = kGridOriginJd + static_cast<double>(k) * series.length;
  double end = start + series.length;
  per_unit = inverse;
  if (k == span.first || k == span.last) {  // perhaps cut by the range's ends
    layout_.segment_ends(series, k, start, end);
    if (end - start != series.length) per_unit = 1.0 / (end - start);
  }
  const double* c = segment(s, k);
  if (series.splits) {  // perhaps split at a seam of the library's Sun
    if (const double* split = split_in(s, k, start, end)) {
      if ((jd - split[1]) + offset >= 0.0) {
        start = split[2];
        c = split + kSplitMoments;
      } else {
        end = split[0];
      }
      per_unit = 1.0 / (end - start);
    }
  }
  x = 2.0 * (((jd - start) + offset) * per_unit) - 1.0;
  return c;
}

const double* SolarSystemTable::segment(std::size_t s, long long k) const {
  const SeriesLayout& series = layout_.series[s];
  const long long cell = k >> series.shift;
  return cells_->cell(cell - first_cell_) + series.offset +
         static_cast<std::size_t>(k - (cell << series.shift)) * series.segment_doubles;
}

const double* SolarSystemTable::split_in(std::size_t s, long long k, double start, double end) const {
  const SeriesLayout& series = layout_.series[s];
  const double* split = cells_->cell((k >> series.shift) - first_cell_) + series.split_offset;
  return split[0] != split[2] && start < split[1] && split[1] < end ? split : nullptr;
}

const double* SolarSystemTable::piece(std::size_t s, long long k, bool later, double& start,
                                      double& end) const {
  const SeriesLayout& series = layout_.series[s];
  layout_.segment_ends(series, k, start, end);
  const double* split = series.splits ? split_in(s, k, start, end) : nullptr;
  if (split == nullptr) return segment(s, k);
  if (!later) {
    end = split[0];
    return segment(s, k);
  }
  start = split[2];
  return split + kSplitMoments;
}

double SolarSystemTable::library_seam(long long k) const {
  const double start = kGridOriginJd + static_cast<double>(k) * kShortestDays;
  const double end = start + kShortestDays;
  for (std::size_t s = 0; s < layout_.series.size(); ++s) {
    const SeriesLayout& series = layout_.series[s];
    if (!series.splits) continue;
    const long long segment_index = k >> (layout_.series.front().shift - series.shift);
    if (segment_index < spans_[s].first || segment_index > spans_[s].last) continue;
    double segment_start = 0.0;
    double segment_end = 0.0;
    layout_.segment_ends(series, segment_index, segment_start, segment_end);
    const double* split = split_in(s, segment_index, segment_start, segment_end);
    if (split != nullptr && start <= split[1] && split[1] < end) return split[1];
  }
  return std::numeric_limits<double>::quiet_NaN();
}

class SolarSystemTable::KeptJumps {
 public:
  // Room for the seams first_seam .. first_seam + count - 1.
  KeptJumps(long long first_seam, long long count)
      : first_seam_(first_seam),
        count_(count),
        state_(std::make_unique<std::atomic<int>[]>(static_cast<std::size_t>(count))),
        jumps_(new std::array<double, kBodyCount>[static_cast<std::size_t>(count)]) {}

  // Copies seam k's kept jumps into jumps and returns true, or returns false when they are not kept
  // (not asked for yet, or outside the table).
  bool find(long long k, std::array<double, kBodyCount>& jumps) const {
    if (k < first_seam_ || k >= first_seam_ + count_) return false;
    const auto i = static_cast<std::size_t>(k - first_seam_);
    if (state_[i].load(std::memory_order_acquire) != kReady) return false;
    jumps = jumps_[i];
    return true;
  }
  // Keeps seam k's jumps, unless another thread is keeping them already (the same values).
  void keep(long long k, const std::array<double, kBodyCount>& jumps) {
    if (k < first_seam_ || k >= first_seam_ + count_) return;
    const auto i = static_cast<std::size_t>(k - first_seam_);
    int expected = kEmpty;
    if (!state_[i].compare_exchange_strong(expected, kWriting, std::memory_order_acq_rel)) return;
    jumps_[i] = jumps;
    state_[i].store(kReady, std::memory_order_release);
  }

 private:
  static constexpr int kEmpty = 0;
  static constexpr int kWriting = 1;
  static constexpr int kReady = 2;
  long long first_seam_;
  long long count_;
  std::unique_ptr<std::atomic<int>[]> state_;
  std::unique_ptr<std::array<double, kBodyCount>[]> jumps_;
};

void SolarSystemTable::rate_jumps(long long k, std::array<double, kBodyCount>& jumps) const {
  if (kept_jumps_ != nullptr && kept_jumps_->find(k, jumps)) return;
  compute_rate_jumps(k, jumps);
  if (kept_jumps_ != nullptr) kept_jumps_->keep(k, jumps);
}

void SolarSystemTable::compute_rate_jumps(long long k, std::array<double, kBodyCount>& jumps) const {
  jumps.fill(0.0);
  for (std::size_t s = 0; s < layout_.series.size(); ++s) {
    const SeriesLayout& series = layout_.series[s];
    const long long per_segment = 1LL << (layout_.series.front().shift - series.shift);
    if (k % per_segment != 0) continue;
    const long long after = k / per_segment;
    if (after - 1 < spans_[s].first || after > spans_[s].last) continue;
    double start = 0.0;
    double end = 0.0;
    const double* c_before = piece(s, after - 1, true, start, end);
    const double before_per_day = 2.0 / (end - start);  // dx/dt
    const double* c_after = piece(s, after, false, start, end);
    const double after_per_day = 2.0 / (end - start);
    const std::size_t lanes = series.bodies.size() * kCoordinates;
    // One lane's coefficients, gathered from the segment's rows (table_layout.h).
    const auto lane = [&](const double* c, std::size_t w, double* out) {
      for (std::size_t i = 0; i < static_cast<std::size_t>(series.coefficients); ++i)
        out[i] = c[i * lanes + w];
    };
    for (std::size_t b = 0; b < series.bodies.size(); ++b) {
      double squared = 0.0;
      for (std::size_t w = b * kCoordinates; w < (b + 1) * kCoordinates; ++w) {
        double ignored = 0.0;
        double end_rate = 0.0;
        double start_rate = 0.0;
        double series_before[kMaxSeriesNodes];
        double series_after[kMaxSeriesNodes];
        lane(c_before, w, series_before);
        lane(c_after, w, series_after);
        chebyshev_end_rates(series_before, series.coefficients, ignored, end_rate);
        chebyshev_end_rates(series_after, series.coefficients, start_rate, ignored);
        const double jump = end_rate * before_per_day - start_rate * after_per_day;
        squared += jump * jump;
      }
      jumps[static_cast<std::size_t>(series.bodies[b])] = std::sqrt(squared);
    }
  }
}

}  // namespace zorvant::ephemeris
