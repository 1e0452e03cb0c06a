#include "review/PostProcessing.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <optional>

#include "core/FileHelpers.h"
#include "datafiles/NoData.h"
#include "datafiles/RunFileHeaderCheck.h"
#include "datafiles/RunFileRecords.h"
#include "platform/BinaryFile.h"
#include "platform/ErrorTrap.h"
#include "platform/Forms.h"
#include "platform/MsgBox.h"
#include "platform/Numbers.h"
#include "review/LogEditRules.h"

namespace {

// The tool's own rounded constants, kept so results match those of earlier processings.
constexpr double Pi = 3.14159;
constexpr double TwoPi = 6.28318;
constexpr double DegreesPerRadian = 57.296;
// Raw components are recorded about this midpoint.
constexpr double RawMidpoint = 32768;
// The component sums span this many scans.
constexpr int ComponentScans = 11;

constexpr int ElkChannels = 10;
constexpr int EalChannels = 8;

double log10Of(double x) {
    return std::log(x) / std::log(10.0);
}

// The sum of v over scans i to i + n - 1, stopping at the last scan, divided by `divisor`.
std::vector<double> windowSums(const std::vector<double>& v, qint64 n, double divisor) {
    const size_t count = v.size();
    std::vector<double> out(count);
    for (size_t i = 0; i < count; ++i) {
        const size_t end = size_t(std::min<qint64>(qint64(count), qint64(i) + n));
        double sum = 0;
        for (size_t j = i; j < end; ++j) sum += v[j];
        out[i] = sum / divisor;
    }
    return out;
}

// Whether any of scans i to i + n - 1, stopping at the last scan, is marked: which sums of
// windowSums take in a scan so marked.
std::vector<bool> windowAny(const std::vector<bool>& marked, qint64 n) {
    const size_t count = marked.size();
    // before[k]: the scans marked before scan k.
    std::vector<qint32> before(count + 1, 0);
    for (size_t i = 0; i < count; ++i) before[i + 1] = before[i] + (marked[i] ? 1 : 0);
    std::vector<bool> out(count);
    for (size_t i = 0; i < count; ++i) {
        const size_t end = size_t(std::min<qint64>(qint64(count), qint64(i) + n));
        out[i] = before[end] > before[i];
    }
    return out;
}

// The Long a result is stored as: the file's null where the result takes in an input without
// data (counted so), or where it is not a number or does not fit (counted so). A result is never
// stored as the null: one that rounds to it is kept one apart.
qint32 storedResult(double value, bool withoutData, qint32 fileNull, PostProcessCount& count) {
    if (withoutData) {
        ++count.withoutData;
        return fileNull;
    }
    const double whole = std::isfinite(value) ? storedApartFromNull(value, fileNull) : value;
    if (!std::isfinite(whole) || whole > double(std::numeric_limits<qint32>::max()) ||
        whole < double(std::numeric_limits<qint32>::min())) {
        ++count.outOfRange;
        return fileNull;
    }
    return qint32(whole);
}

// The scans of a run file of `channels` channels, or false with the operator's message.
bool scansOfLayout(const QByteArray& bytes, int channels, const QString& tool, qint32& scans,
                   QString& refusal) {
    const RunFileHeader header = recordAt<RunFileHeader>(bytes, 0);
    const RunToolRecord toolRecord = recordAt<RunToolRecord>(bytes, runfile::ToolRecordOffset);
    if (toolRecord.Channels != channels || header.ScanLength != 4 * channels + 28) {
        refusal = "This file holds " + QString::number(toolRecord.Channels) +
                  " channels per scan; " + tool + " processing needs a run of the " + tool +
                  " tool, with " + QString::number(channels) + " channels." + "\r\n\r\n" +
                  "Nothing was processed.";
        return false;
    }
    scans = wholeScans(bytes);
    return true;
}

qint32 fileNullOf(const QByteArray& bytes) {
    return recordAt<RunHoleHeader>(bytes, runfile::HoleHeaderOffset).NullValue;
}

RunFileNoData noDataOf(const QByteArray& bytes) {
    return runFileNoData(recordAt<RunFileHeader>(bytes, 0),
                         recordAt<RunHoleHeader>(bytes, runfile::HoleHeaderOffset));
}

// The time step of the scan at `at`, which tells with its Longs whether they are data.
qint32 timeStepAt(const QByteArray& bytes, qint64 at) {
    return scanLongAt(bytes, at + 4);
}

void refuse(const QString& text) {
    MsgBox(text, vbOKOnly | vbCritical, "File error");
}

// A run file that can be changed, or false once the operator was told why not.
bool changeableRunFile(const QString& path) {
    if (!readableRunFile(path)) return false;
    if (runFileReadOnly(path)) {
        refuse("The file " + QDir::toNativeSeparators(path) + " is read-only." + "\r\n\r\n" +
               "Nothing was processed.");
        return false;
    }
    return true;
}

}  // namespace

RunFileChangeResult changeRecordedRunFile(const QString& path, const RunFileBytesChange& change) {
    if (!changeableRunFile(path)) return RunFileChangeResult::Refused;
    LoadedRunFile file = loadedRunFileOf(path, platform::readWholeFile(path));
    return changeRunFile(file, change);
}

double elkExponent(double k) {
    const double m = -18 - 1.85 * log10Of(k);
    if (m < 1.25) return 1.25;
    if (m > 8.0) return 8.0;
    return m;
}

QString elkParameterRefusal(const ElkParameters& p) {
    // The boxes the maths divide by, take a root or a logarithm of.
    const std::pair<double, const char*> positive[] = {
        {p.k, "Input average porosity"},     {p.f1, "Sonde low frequency (Hz)"},
        {p.f2, "Sonde high frequency (Hz)"}, {p.P, "Source pressure"},
        {p.G1, "Gain at low frequency"},     {p.G2, "Gain at high frequency"},
        {p.eta, "Pore fluid viscosity"},     {p.epsilon, "Permittivity of pore fluid"},
        {p.zeta, "Zeta potential"},          {p.kB, "Boltzman's constant"},
        {p.T, "Kelvin Temperature"},         {p.Kf, "Pore fluid modulus"},
        {p.Ks, "Modulus of solid"},          {p.psi, "Input average permeability"},
    };
    for (const auto& [value, label] : positive)
        if (!(value > 0))
            return QString("\"") + label + "\" must be above 0." + "\r\n\r\n" +
                   "Nothing was processed.";
    if (!(roundHalfEven(p.N) >= 1))
        return QString("\"Points to average for conductivity readings\" must be 1 or more.") +
               "\r\n\r\n" + "Nothing was processed.";
    return QString();
}

ElkResults elkProcess(const std::vector<double>& r1, const std::vector<double>& r2,
                      const std::vector<double>& r3, const std::vector<double>& r4,
                      const ElkParameters& p) {
    // A fault in the maths is reported with the stage it was in.
    const platform::RoutineScope routine("ELK Tool-Process ELK data");
    const size_t count = r1.size();
    const double N = roundHalfEven(p.N);
    const qint64 window = qint64(std::min(N, double(std::max<size_t>(count, 1))));

    // Once for the run.
    const double m = elkExponent(p.k);
    platform::setStep(1);
    const double kappa = std::sqrt(p.e * p.e * 2 * p.n / (p.epsilon * p.kB * p.T));
    const double Delta = (p.Ks - p.Km) * p.Kf / ((p.Ks - p.Kf) * p.psi);
    const double Ku = (p.Km + Delta) * p.Ks / (p.Ks + Delta);
    const double H = p.G * 4 / 3 + Ku;
    const double alpha = 1 - p.Km / p.Ks;
    const double M = 0.5 * p.Ks / ((p.Ks - p.Kf) * p.psi / p.Kf + alpha);
    const double D = (2 * M - 4 * alpha * alpha * M * M / H) * p.k / p.eta;
    const double delta = std::sqrt(2 * D / (p.f1 * TwoPi));

    // Phase rotation.
    platform::setStep(2);
    const double a1 = p.theta1 / DegreesPerRadian;
    const double a2 = p.theta2 / DegreesPerRadian;
    std::vector<double> C1(count), C2(count);
    for (size_t i = 0; i < count; ++i) {
        C1[i] = r1[i] * std::sin(a1) + r3[i] * std::cos(a1);
        C2[i] = r2[i] * std::sin(a2) + r4[i] * std::cos(a2);
    }

    platform::setStep(3);
    ElkResults out;
    out.Q1 = windowSums(C1, ComponentScans, 1.0);
    out.Q2 = windowSums(C2, ComponentScans, 1.0);
    for (size_t i = 0; i < count; ++i) {
        out.Q1[i] = -2.5 * out.Q1[i] / (p.P * 10 * p.G1);
        out.Q2[i] = -2.5 * out.Q2[i] / (p.P * 10 * p.G2);
    }

    // Relaxation time and coupling.
    platform::setStep(4);
    const double w1 = (Pi + Pi) * p.f1;
    const double w2 = (Pi + Pi) * p.f2;
    std::vector<double> tau(count), L(count);
    for (size_t i = 0; i < count; ++i) {
        const double R = p.f1 * out.Q1[i] / (p.f2 * out.Q2[i]);
        tau[i] = std::sqrt(std::fabs((R - 1) / (w2 * w2 - w1 * w1 * R)));
        const double t1 = w1 * w1 * tau[i] * tau[i];
        const double t2 = w2 * w2 * tau[i] * tau[i];
        L[i] = 0.5 * std::sqrt(Pi + Pi) * (out.Q1[i] * (t1 + 1) / t1 + out.Q2[i] * (t2 + 1) / t2);
    }

    // Conductivity and resistivity.
    platform::setStep(5);
    std::vector<double> sigma(count);
    for (size_t i = 0; i < count; ++i)
        sigma[i] = 1 / std::fabs(p.zeta * p.epsilon / (p.eta * L[i]));
    const std::vector<double> S = windowSums(sigma, window, N);
    out.resistivity.resize(count);
    for (size_t i = 0; i < count; ++i) out.resistivity[i] = S[i] == 0 ? 0 : 1000 / S[i];

    // Porosity and permeability.
    platform::setStep(6);
    std::vector<double> phi(count), K(count);
    for (size_t i = 0; i < count; ++i) {
        const double t = std::sqrt(p.tortuosity * 8 * p.eta / (p.Kf * tau[i]));
        const double y = std::pow(10.0, L[i] * (-2) * p.eta / (p.epsilon * S[i] * p.zeta)) *
                         (delta * kappa * t / Pi);
        phi[i] = 100 * std::pow(y, 2 / (m - 1));
        if (phi[i] > 60) phi[i] = 60;
        K[i] = 1e12 * delta * delta * p.eta * (phi[i] / 100 + 0.2) / (Pi * Pi * tau[i] * p.Kf);
    }
    out.porosity = windowSums(phi, window, N);
    out.logK = windowSums(K, window, N);
    for (size_t i = 0; i < count; ++i) {
        out.logK[i] = (log10Of(out.logK[i]) - p.c) * 1e4;
        out.porosity[i] *= 1e4;
        out.Q1[i] *= 1e12;
        out.Q2[i] *= 1e12;
        out.resistivity[i] *= 1e3;
    }
    return out;
}

qint64 ealSum(qint32 in1, qint32 in2, qint32 in3, qint32 in4) {
    return qint64(in1) + in2 + in3 + in4;
}

bool elkProcessBytes(QByteArray& bytes, const ElkParameters& p, PostProcessCount& count,
                     QString& refusal) {
    refusal = elkParameterRefusal(p);
    if (!refusal.isEmpty()) return false;
    // The processing window's routine counts its steps: 1 loading, 2 the maths, 3 writing.
    platform::setStep(1);
    std::optional<platform::RoutineScope> routine{std::in_place, "VekFunctions-LoadRawELKdata"};
    qint32 scans = 0;
    if (!scansOfLayout(bytes, ElkChannels, "ELK", scans, refusal)) return false;
    const RunFileHeader header = recordAt<RunFileHeader>(bytes, 0);
    // The raw components are the values as the reader gives them: newer files keep hundredths.
    const double scale = header.version() > 1.99f ? 100.0 : 1.0;
    const qint32 fileNull = fileNullOf(bytes);
    const RunFileNoData noData = noDataOf(bytes);
    // A component with no reading (no data by the file's rule) has no value: every result whose
    // sums take it in is stored as null, not worked out from the null's number.
    std::vector<double> r[4];
    for (auto& v : r) v.resize(size_t(scans));
    // The scans whose low (components 1 and 3) or high frequency's (2 and 4) have no data.
    std::vector<bool> lowWithout(static_cast<size_t>(scans)), highWithout(lowWithout);
    for (qint32 s = 0; s < scans; ++s) {
        const qint64 at = header.DataStart + qint64(s) * header.ScanLength;
        const qint32 step = timeStepAt(bytes, at);
        for (int j = 0; j < 4; ++j) {
            const qint32 stored = scanLongAt(bytes, at + scanChannelOffset(2 + j));
            const bool without = isNoData(stored, step, noData);
            r[j][size_t(s)] =
                without ? std::numeric_limits<double>::quiet_NaN() : stored / scale - RawMidpoint;
            if (without) (j % 2 == 0 ? lowWithout : highWithout)[size_t(s)] = true;
        }
    }
    routine.reset();
    platform::setStep(2);
    const ElkResults out = elkProcess(r[0], r[1], r[2], r[3], p);
    // Which results take in a component without data, as the maths sum them: Q1 and Q2 over
    // their component scans, the rest over both and then the conductivity's window, twice over
    // for the porosity and logK.
    const qint64 window = qint64(std::min(roundHalfEven(p.N), double(std::max(scans, 1))));
    const std::vector<bool> q1 = windowAny(lowWithout, ComponentScans);
    const std::vector<bool> q2 = windowAny(highWithout, ComponentScans);
    std::vector<bool> both(q1.size());
    for (size_t i = 0; i < both.size(); ++i) both[i] = q1[i] || q2[i];
    const std::vector<bool> conductivity = windowAny(both, window);
    const std::vector<bool> averaged = windowAny(conductivity, window);
    platform::setStep(3);
    routine.emplace("VekFunctions-OutputProcessedELKdata");
    const std::vector<double>* results[] = {&out.Q1, &out.Q2, &out.logK, &out.porosity,
                                            &out.resistivity};
    const std::vector<bool>* without[] = {&q1, &q2, &averaged, &averaged, &conductivity};
    count = PostProcessCount{scans, 0, 0};
    for (qint32 s = 0; s < scans; ++s) {
        const qint64 at = header.DataStart + qint64(s) * header.ScanLength;
        for (int j = 0; j < 5; ++j)
            putScanLongAt(
                bytes, at + scanChannelOffset(6 + j),
                storedResult((*results[j])[size_t(s)], (*without[j])[size_t(s)], fileNull, count));
    }
    return true;
}

bool ealProcessBytes(QByteArray& bytes, PostProcessCount& count, QString& refusal) {
    // The processing window's routine counts its steps: 1 loading, 2 summing (which has no name
    // of its own), 3 writing.
    platform::setStep(1);
    std::optional<platform::RoutineScope> routine{std::in_place, "VekFunctions-LoadRawEALdata"};
    qint32 scans = 0;
    if (!scansOfLayout(bytes, EalChannels, "EAL", scans, refusal)) return false;
    const RunFileHeader header = recordAt<RunFileHeader>(bytes, 0);
    const qint32 fileNull = fileNullOf(bytes);
    const RunFileNoData noData = noDataOf(bytes);
    std::vector<std::array<qint32, 4>> inputs(static_cast<size_t>(scans));
    // An input with no reading (no data by the file's rule) gives an output with none.
    std::vector<bool> withoutData(static_cast<size_t>(scans));
    for (qint32 s = 0; s < scans; ++s) {
        const qint64 at = header.DataStart + qint64(s) * header.ScanLength;
        const qint32 step = timeStepAt(bytes, at);
        for (int j = 0; j < 4; ++j) {
            inputs[size_t(s)][j] = scanLongAt(bytes, at + scanChannelOffset(2 + j));
            if (isNoData(inputs[size_t(s)][j], step, noData)) withoutData[size_t(s)] = true;
        }
    }
    routine.reset();
    platform::setStep(2);
    std::vector<double> sums(static_cast<size_t>(scans));
    for (size_t s = 0; s < sums.size(); ++s) {
        const auto& in = inputs[s];
        sums[s] = double(ealSum(in[0], in[1], in[2], in[3]));
    }
    platform::setStep(3);
    routine.emplace("VekFunctions-OutputProcessedEALdata");
    count = PostProcessCount{scans, 0, 0};
    for (qint32 s = 0; s < scans; ++s) {
        const qint64 at = header.DataStart + qint64(s) * header.ScanLength;
        putScanLongAt(bytes, at + scanChannelOffset(EalChannels),
                      storedResult(sums[size_t(s)], withoutData[size_t(s)], fileNull, count));
    }
    return true;
}

RunFileChangeResult processElkFile(const QString& path, const ElkParameters& p,
                                   PostProcessCount& count) {
    const QString refusal = elkParameterRefusal(p);
    if (!refusal.isEmpty()) {
        MsgBox(refusal, vbOKOnly | vbExclamation, "ELK processing");
        return RunFileChangeResult::Refused;
    }
    return changeRecordedRunFile(path, [&](QByteArray& bytes, QString& why) {
        const platform::Hourglass hourglass;
        return elkProcessBytes(bytes, p, count, why);
    });
}

RunFileChangeResult processEalFile(const QString& path, PostProcessCount& count) {
    return changeRecordedRunFile(path, [&](QByteArray& bytes, QString& why) {
        const platform::Hourglass hourglass;
        return ealProcessBytes(bytes, count, why);
    });
}

namespace {

// ", 4 results <why> stored as null", or nothing for none.
QString resultsStoredAsNull(qint32 n, const char* why) {
    if (n <= 0) return QString();
    return ", " + QString::number(n) + (n == 1 ? " result " : " results ") + why +
           " stored as null";
}

}  // namespace

QString postProcessedText(const PostProcessCount& count) {
    return " Processed " + QString::number(count.scans) + " data points" +
           resultsStoredAsNull(count.withoutData, "of inputs without data") +
           resultsStoredAsNull(count.outOfRange, "out of range");
}
