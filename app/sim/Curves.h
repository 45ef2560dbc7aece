#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace Sim {

struct EventFacts;
class MapProbe;

// The run sampled every `period` game seconds (and after the first frame, as time 0): balances, what was
// earned and what happened since the previous sample, and where the progression stands. One
// row per sample, columns as named by Columns(); the first is the sample's game time.
class Curves {
  public:
    explicit Curves(double period) : _period(period) {}

    static const std::vector<std::string>& Columns();

    void OnEvent(const EventFacts& facts);
    // After every frame; takes a row when the frame reached the next sample time.
    void AfterFrame(double seconds, const MapProbe& map);

    double period() const { return _period; }
    const std::vector<std::vector<double>>& rows() const { return _rows; }

    // Column names, then one line per row; whole numbers print without a fraction.
    std::string ToCsv() const;
    // {"columns": [...], "rows": [[...], ...]}
    nlohmann::ordered_json ToJson() const;

  private:
    void Sample(double seconds, const MapProbe& map);

    double _period;
    int64_t _taken = 0;  // rows after the first
    std::vector<std::vector<double>> _rows;
    // Since the last row.
    double _income[2] = {0.0, 0.0};
    int64_t _deliveries = 0, _expiries = 0, _tips = 0;
};

// A number as the CSV files and reports write it: whole numbers without a fraction, others
// with up to six significant digits after the point.
std::string CsvNumber(double value);

}  // namespace Sim
