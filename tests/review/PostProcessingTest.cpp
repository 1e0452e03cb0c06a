// ELK and EAL runs completed after recording: the maths, and the run files changed in place.

#include <QFile>

#include <limits>
#include <memory>

#include <gtest/gtest.h>

#include "../datafiles/RunFileFixture.h"
#include "platform/DrawingRecorder.h"
#include "platform/ErrorTrap.h"
#include "platform/PictureBox.h"
#include "platform/Settings.h"
#include "review/LogEditRules.h"
#include "review/PostProcessing.h"
#include "review/frmEAL.h"
#include "review/frmELK.h"

namespace {

// Between 1E-14 and 1E-12 the exponent falls by 3.7, or 1.85 a decade. Carried on at that rate it
// would be 15.3 at 1E-18 and 0.5 at 1E-10; the values expected there, 8.0 and 1.25, are the bounds
// that hold it.
TEST(ElkMaths, ExponentFollowsPermeabilityWithinItsBounds) {
    const struct {
        double k, m;
    } cases[] = {{1E-14, 7.9}, {1E-18, 8.0}, {1E-10, 1.25}, {1E-12, 4.2}};
    for (const auto& c : cases) EXPECT_NEAR(elkExponent(c.k), c.m, 1e-9) << c.k;
}

// Pointers to members let one loop spoil a single field at a time in an otherwise default set, so
// a refusal can come from that field alone. The count of points is tested apart, since it is
// judged after rounding.
TEST(ElkMaths, EveryBoxTheMathsDivideByMustBeAboveZero) {
    const struct {
        double ElkParameters::*field;
        const char* label;
    } boxes[] = {
        {&ElkParameters::k, "Input average porosity"},
        {&ElkParameters::f1, "Sonde low frequency (Hz)"},
        {&ElkParameters::f2, "Sonde high frequency (Hz)"},
        {&ElkParameters::P, "Source pressure"},
        {&ElkParameters::G1, "Gain at low frequency"},
        {&ElkParameters::G2, "Gain at high frequency"},
        {&ElkParameters::eta, "Pore fluid viscosity"},
        {&ElkParameters::epsilon, "Permittivity of pore fluid"},
        {&ElkParameters::zeta, "Zeta potential"},
        {&ElkParameters::kB, "Boltzman's constant"},
        {&ElkParameters::T, "Kelvin Temperature"},
        {&ElkParameters::Kf, "Pore fluid modulus"},
        {&ElkParameters::Ks, "Modulus of solid"},
        {&ElkParameters::psi, "Input average permeability"},
    };
    // An empty text means the parameters are accepted. The defaults have to pass first, or the
    // refusals below would prove nothing about the field being changed.
    EXPECT_EQ(elkParameterRefusal(ElkParameters{}), QString());
    for (const auto& b : boxes) {
        for (double bad : {0.0, -1.0}) {
            ElkParameters p;
            p.*b.field = bad;
            // The label is looked for with its quotation marks, so the message must name the box
            // in full and not merely contain similar words.
            EXPECT_TRUE(elkParameterRefusal(p).contains(QString("\"") + b.label + "\""))
                << b.label << " " << bad;
        }
    }
    ElkParameters p;
    p.N = 0.5;  // rounds to 0, half to even
    EXPECT_TRUE(elkParameterRefusal(p).contains("Points to average for conductivity readings"));
    // 1.5 rounds to 2 and is accepted, so the limit applies to the rounded count and not to the
    // number as typed.
    p.N = 1.5;
    EXPECT_EQ(elkParameterRefusal(p), QString());
}

// Four times the largest Long is 8589934588, which 32 bits cannot hold. Adding in qint32 would
// overflow before the range could be checked. The expected value is widened before it is
// multiplied, for the same reason.
TEST(EalMaths, SumsInWideIntegers) {
    EXPECT_EQ(ealSum(100, -50, 25, 0), 75);
    const qint32 big = std::numeric_limits<qint32>::max();
    EXPECT_EQ(ealSum(big, big, big, big), 4 * qint64(big));
}

// Fixture for tests on real run files. A run is recorded through the base class, its input
// channels are then overwritten as bytes, and results are read back from the disk after
// processing. Scans and channels are numbered from 1 throughout, with channel 0 standing for a
// scan's time step.
class PostProcessingTest : public RunFileTest {
  protected:
    // A recorded run of `channels` channels (the speed first), of `scans` scans.
    QString recordTool(const QString& id, int channels, int scans) {
        // The speed takes channel 1 by itself, so the tool is given one sensor fewer than the
        // channels wanted: 9 for a run of 10.
        giveTool(id, channels - 1);
        std::vector<float> depths;
        for (int i = 0; i < scans; ++i) depths.push_back(10.0f + 0.05f * float(i));
        const QString path = recordRun("BH-7_" + id + "_01.trv", depths);
        // EXPECT and not ASSERT, because a failing ASSERT returns without a value and this method
        // has to return the path.
        EXPECT_EQ(toolOf(path).Channels, channels);
        return path;
    }
    // Eight bytes come before channel 1 in a scan, and each channel takes four. Channel 2 of scan
    // 3 is thus at DataStart + 2 * ScanLength + 12, and channel 0 falls on the second four of the
    // leading eight. Widening scan - 1 first keeps the product from overflowing in long files.
    static qint64 channelAt(const QByteArray& bytes, int scan, int c) {
        const RunFileHeader h = recordAt<RunFileHeader>(bytes, 0);
        return h.DataStart + qint64(scan - 1) * h.ScanLength + 8 + 4 * (c - 1);
    }
    // The routine and step a fault would be reported in the first time the clock moves (while
    // " Standby ..." shows).
    void noteContextWhenTheClockMoves(QString& context) {
        // The listener keeps a reference, so the caller's string must live as long as the clock
        // may still move. Once it is filled, later moves leave it alone.
        clock().addListener([&context](qint64) {
            const platform::ErrorContext& e = platform::errorContext();
            if (context.isEmpty()) context = e.RoutineName + " " + QString::number(e.RoutineStep);
        });
    }
    // The file is read again at each call, so the value is what processing left on disk and not a
    // copy held in memory.
    static qint32 value(const QString& path, int scan, int c) {
        const QByteArray b = fileBytes(path);
        return scanLongAt(b, channelAt(b, scan, c));
    }
    // An EAL run of 6 scans whose sums 1 to 4 take in an input without data (the file's null, or
    // scan 4's time step of 0) and whose sum 5 is beyond a Long; sum 6 is 75.
    QString ealRunOfFourSumsWithoutDataAndOneOutOfRange() {
        // The inputs are channels 2 to 5 and the sum goes to channel 8. Before the changes below
        // each scan adds up to 100 - 50 + 25 + 0 = 75, which scan 6 keeps.
        const QString path = recordTool("K273", 8, 6);
        storeInputs(path, {100, -50, 25, 0});
        QByteArray b = fileBytes(path);
        const qint32 fileNull = holeOf(path).NullValue;
        const qint32 big = std::numeric_limits<qint32>::max();
        putScanLongAt(b, channelAt(b, 1, 2), fileNull);
        putScanLongAt(b, channelAt(b, 2, 5), fileNull);
        // Scan 3 lacks two inputs but has one sum, so it must count once: four sums without data
        // in the run, not five.
        putScanLongAt(b, channelAt(b, 3, 3), fileNull);
        putScanLongAt(b, channelAt(b, 3, 4), fileNull);
        putScanLongAt(b, channelAt(b, 4, 0), 0);  // scan 4's time step (channel 0 of the scan)
        // Scan 5 becomes 2147483647 twice, plus 25 and 0: 4294967319, too large for a Long
        // although each input is a valid one.
        putScanLongAt(b, channelAt(b, 5, 2), big);
        putScanLongAt(b, channelAt(b, 5, 3), big);
        platform::replaceFileAtomically(path, b);
        return path;
    }
    // The lines a processing window's message box shows when its Process button has done (after
    // " Standby ..."), each checked to lie whole within the box.
    static QStringList shownWhole(platform::PictureBox& box, QPushButton& process) {
        const auto recorder = std::make_shared<platform::DrawingRecorder>();
        // The recorder goes on before the click and comes off straight after it, so the lines are
        // those of this processing alone and later painting is not recorded.
        box.hdc().setRecorder(recorder, "picmessage");
        process.click();
        box.hdc().setRecorder(nullptr, QString());
        QStringList lines;
        for (const platform::DrawCall& c : recorder->calls("TextOut")) {
            // The waiting text is drawn first and then replaced, so whatever was collected up to
            // it is dropped.
            if (c.text == " Standby ...") {
                lines.clear();
                continue;
            }
            lines << c.text;
            // The first two arguments of a TextOut call are used as the left and top of the text.
            // Adding its width and height gives the far edges, which may touch the box's edge but
            // not pass it.
            EXPECT_LE(box.TextWidth(c.text) + c.args[0], box.ScaleWidth()) << c.text.toStdString();
            EXPECT_LE(box.TextHeight(c.text) + c.args[1], box.ScaleHeight())
                << c.text.toStdString();
        }
        return lines;
    }
    // Stores the given Longs in channels 2 onwards of every scan, in a file of this version.
    static void storeInputs(const QString& path, const std::vector<qint32>& inputs,
                            qint16 major = 2, qint16 minor = 31) {
        QByteArray b = fileBytes(path);
        RunFileHeader h = recordAt<RunFileHeader>(b, 0);
        // The version goes into the header together with the inputs because it decides how they
        // are read: 40000 in a file of version 1.99 and 4000000 in one of 2.5 give the same
        // results.
        h.VersionMajor = major;
        h.VersionMinor = minor;
        putRecordAt(b, 0, h);
        for (qint32 s = 1; s <= wholeScans(b); ++s)
            for (size_t j = 0; j < inputs.size(); ++j)
                putScanLongAt(b, channelAt(b, s, 2 + int(j)), inputs[j]);
        // The file object closes as the method ends, so the bytes are on their way to disk before
        // a caller opens the run again.
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(b);
    }
};

// The same readings are stored in both versions, the newer in numbers 100 times larger: 40000
// becomes 4000000. The computed channels 6 to 10 must then agree exactly, with the expected
// figures indexed by c - 6.
TEST_F(PostProcessingTest, ElkResultsOfATwentyScanRunAreAlikeInOldAndNewFiles) {
    const struct {
        qint16 major, minor;
        qint32 scale;
    } versions[] = {{1, 99, 1}, {2, 5, 100}};
    for (const auto& v : versions) {
        SCOPED_TRACE(v.minor);
        const QString path = recordTool("K327", 10, 20);
        storeInputs(path, {40000 * v.scale, 30000 * v.scale, 36000 * v.scale, 31000 * v.scale},
                    v.major, v.minor);
        PostProcessCount count;
        ASSERT_EQ(processElkFile(path, ElkParameters{}, count), RunFileChangeResult::Written)
            << msgbox.transcript().toStdString();
        EXPECT_EQ(count.scans, 20);
        EXPECT_EQ(count.withoutData + count.outOfRange, 0);
        const qint32 scan1[] = {-21921, 99305, -28420, 549879, 419272};
        const qint32 scan20[] = {-1993, 9028, -39278, 46154, 57440210};
        for (int c = 6; c <= 10; ++c) {
            EXPECT_EQ(value(path, 1, c), scan1[c - 6]) << "channel " << c;
            EXPECT_EQ(value(path, 20, c), scan20[c - 6]) << "channel " << c;
        }
        EXPECT_EQ(value(path, 8, 9), 600000);
        EXPECT_EQ(value(path, 1, 2), 40000 * v.scale);  // the raw components stay

        // Processing again must give the same bytes. Results are computed from the raw components,
        // which stay in the file, so a run can be completed twice without harm to it.
        const QByteArray once = fileBytes(path);
        ASSERT_EQ(processElkFile(path, ElkParameters{}, count), RunFileChangeResult::Written);
        EXPECT_EQ(fileBytes(path), once);
        // The next version records a run under the same name, so this one is cleared away first.
        QFile::remove(path);
    }
}

// Four equal components cancel out in both quadrature sums, and the results that depend on those
// have no finite value. Channels 8, 9 and 10 fail in each of the 20 scans, which makes the 60
// counted; the zeros in channels 6 and 7 are sound results and stay.
TEST_F(PostProcessingTest, ElkResultsThatAreNoNumberAreStoredAsTheFileNullAndCounted) {
    const QString path = recordTool("K327", 10, 20);
    storeInputs(path, {3276800, 3276800, 3276800, 3276800});
    PostProcessCount count;
    ASSERT_EQ(processElkFile(path, ElkParameters{}, count), RunFileChangeResult::Written);
    EXPECT_EQ(count.scans, 20);
    // The quadrature components are 0; logK, the porosity and the resistivity have no value.
    EXPECT_EQ(count.outOfRange, 60);
    const qint32 fileNull = holeOf(path).NullValue;
    for (int s : {1, 20}) {
        EXPECT_EQ(value(path, s, 6), 0);
        EXPECT_EQ(value(path, s, 7), 0);
        for (int c = 8; c <= 10; ++c) EXPECT_EQ(value(path, s, c), fileNull);
    }
    EXPECT_EQ(postProcessedText(count),
              " Processed 20 data points, 60 results out of range stored as null");
}

// A result is taken over its own scan and those after it, so one missing input reaches back to
// earlier scans and leaves later ones alone. The test fixes which results are lost, and that they
// are counted as lacking data and not as out of range.
TEST_F(PostProcessingTest, AnInputWithNoReadingGivesNullResultsWhereverItIsSummed) {
    const QString elk = recordTool("K327", 10, 20);
    storeInputs(elk, {4000000, 3000000, 3600000, 3100000});
    QByteArray b = fileBytes(elk);
    const qint32 fileNull = holeOf(elk).NullValue;
    putScanLongAt(b, channelAt(b, 10, 3), fileNull);  // the second component of scan 10
    platform::replaceFileAtomically(elk, b);
    PostProcessCount count;
    ASSERT_EQ(processElkFile(elk, ElkParameters{}, count), RunFileChangeResult::Written);
    // Scans 1 to 10 sum scan 10 into Q2 and all that follows from it; Q1 does not take it in.
    EXPECT_EQ(count.withoutData, 40);
    EXPECT_EQ(count.outOfRange, 0);
    EXPECT_EQ(postProcessedText(count),
              " Processed 20 data points, 40 results of inputs without data stored as null");
    // Channel 6 is drawn from other components and keeps the value it has in a run without gaps.
    EXPECT_EQ(value(elk, 1, 6), -21921);
    for (int c = 7; c <= 10; ++c) EXPECT_EQ(value(elk, 10, c), fileNull) << c;
    // Scan 20 lies past the gap, so its figures equal those of the complete run.
    const qint32 scan20[] = {-1993, 9028, -39278, 46154, 57440210};
    for (int c = 6; c <= 10; ++c) EXPECT_EQ(value(elk, 20, c), scan20[c - 6]) << c;

    const QString eal = recordTool("K273", 8, 2);
    storeInputs(eal, {100, fileNull, 25, 0});
    ASSERT_EQ(processEalFile(eal, count), RunFileChangeResult::Written);
    // The same count object still held 40 from the ELK run. Reading 2 here, one for each scan,
    // shows that processing starts its counts afresh.
    EXPECT_EQ(count.withoutData, 2);
    EXPECT_EQ(value(eal, 1, 8), fileNull);
}

// The operator is told apart how many sums have no value because an input had no data (the
// file's null, or a scan without a time step, whose inputs are no readings whatever they hold) and
// how many because the sum is beyond a Long.
TEST_F(PostProcessingTest, TheEalSumsWithoutDataAreCountedApartFromThoseOutOfRange) {
    const QString path = ealRunOfFourSumsWithoutDataAndOneOutOfRange();
    PostProcessCount count;
    ASSERT_EQ(processEalFile(path, count), RunFileChangeResult::Written);
    // The two reasons appear as separate counts, each with its own singular or plural: "4 results"
    // but "1 result".
    EXPECT_EQ(postProcessedText(count),
              " Processed 6 data points, 4 results of inputs without data stored as null, 1 "
              "result out of range stored as null");
    const qint32 fileNull = holeOf(path).NullValue;
    // Both kinds of failure are stored as the same null, so the file cannot tell them apart; the
    // counts in the message can.
    for (int s = 1; s <= 5; ++s) EXPECT_EQ(value(path, s, 8), fileNull) << s;
    EXPECT_EQ(value(path, 6, 8), 75);
}

// Each refusal comes with its own message, expected before the call that raises it. The first two
// runs have the wrong tool and channel count, while the third has the right tool but a frequency
// of 0, so the parameter check is what stops it.
TEST_F(PostProcessingTest, FilesOfAnotherLayoutOrBadParametersAreRefusedUntouched) {
    const QString eal = recordTool("K273", 8, 5);
    const QByteArray before = fileBytes(eal);
    PostProcessCount count;
    msgbox.expect(vbOK, "ELK processing needs a run of the ELK tool, with 10 channels");
    EXPECT_EQ(processElkFile(eal, ElkParameters{}, count), RunFileChangeResult::Refused);

    const QString elk = recordTool("K327", 10, 5);
    msgbox.expect(vbOK, "EAL processing needs a run of the EAL tool, with 8 channels");
    EXPECT_EQ(processEalFile(elk, count), RunFileChangeResult::Refused);
    const QByteArray elkBefore = fileBytes(elk);
    ElkParameters p;
    p.f1 = 0;
    msgbox.expect(vbOK, "\"Sonde low frequency (Hz)\" must be above 0.");
    EXPECT_EQ(processElkFile(elk, p, count), RunFileChangeResult::Refused);

    EXPECT_EQ(fileBytes(eal), before);
    EXPECT_EQ(fileBytes(elk), elkBefore);
    // No message may be left waiting: a refusal that gave its result without telling the operator
    // would show here.
    EXPECT_EQ(msgbox.pending(), 0);
}

TEST_F(PostProcessingTest, AReadOnlyFileIsRefusedAndSaidSo) {
    const QString path = recordTool("K273", 8, 3);
    const QByteArray before = fileBytes(path);
    // The file system's own protection comes first. It is lifted again below, so the second half
    // meets a writable file and its refusal can come from the header's mark alone.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadUser);
    PostProcessCount count;
    msgbox.expect(vbOK, "BH-7_K273_01.trv is read-only");
    EXPECT_EQ(processEalFile(path, count), RunFileChangeResult::Refused);
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    EXPECT_EQ(fileBytes(path), before);

    // A file marked read-only in its own header, as copies kept for the record are.
    QByteArray marked = before;
    RunFileHeader h = recordAt<RunFileHeader>(marked, 0);
    h.ReadOnly = -1;
    putRecordAt(marked, 0, h);
    platform::replaceFileAtomically(path, marked);
    msgbox.expect(vbOK, "BH-7_K273_01.trv is read-only");
    EXPECT_EQ(processEalFile(path, count), RunFileChangeResult::Refused);
    // The comparison is with the marked bytes, so the mark itself must have survived the refused
    // attempt too.
    EXPECT_EQ(fileBytes(path), marked);
    EXPECT_EQ(msgbox.pending(), 0);
}

TEST_F(PostProcessingTest, EalWritesTheSumOverChannelEightAlone) {
    // A run of one scan and a run of several cover both the first scan and the step from one to
    // the next.
    for (int scans : {1, 4}) {
        SCOPED_TRACE(scans);
        const QString path = recordTool("K273", 8, scans);
        storeInputs(path, {100, -50, 25, 0});
        const QByteArray before = fileBytes(path);
        PostProcessCount count;
        ASSERT_EQ(processEalFile(path, count), RunFileChangeResult::Written)
            << msgbox.transcript().toStdString();
        EXPECT_EQ(count.scans, scans);
        EXPECT_EQ(count.withoutData + count.outOfRange, 0);
        QByteArray after = fileBytes(path);
        // Once a sum has been checked, the recorded channel 8 is put back into the copy in memory.
        // If that copy then equals the bytes from before processing, nothing but the sums was
        // written, header and trailers included.
        for (int s = 1; s <= scans; ++s) {
            EXPECT_EQ(scanLongAt(after, channelAt(after, s, 8)), 75);
            // Everything else of the file (channels 6, 7, the trailers) stays as recorded.
            putScanLongAt(after, channelAt(after, s, 8),
                          scanLongAt(before, channelAt(before, s, 8)));
        }
        EXPECT_EQ(after, before);
        QFile::remove(path);
    }
}

// A sum is a value: one that is the file's null (-1) is stored one apart from it, towards zero,
// and not counted as a null.
TEST_F(PostProcessingTest, AnEalSumOfTheNullsNumberIsStoredApartFromIt) {
    const QString path = recordTool("K273", 8, 2);
    storeInputs(path, {-2, 1, 0, 0});
    PostProcessCount count;
    ASSERT_EQ(processEalFile(path, count), RunFileChangeResult::Written);
    EXPECT_EQ(count.withoutData + count.outOfRange, 0);
    // The test rests on the null being -1. With another null the sum would need no moving and the
    // 0 expected below would be wrong, hence ASSERT.
    ASSERT_EQ(holeOf(path).NullValue, -1);
    EXPECT_EQ(value(path, 1, 8), 0);
    EXPECT_EQ(value(path, 2, 8), 0);
}

// Two of the large inputs cancel, leaving 2147483647 + 5 = 2147483652, five more than a Long
// holds. Both scans have the same inputs, so two results are counted.
TEST_F(PostProcessingTest, AnEalSumBeyondALongIsStoredAsTheFileNullAndCounted) {
    const QString path = recordTool("K273", 8, 2);
    const qint32 big = std::numeric_limits<qint32>::max();
    storeInputs(path, {big, big, -big, 5});
    PostProcessCount count;
    ASSERT_EQ(processEalFile(path, count), RunFileChangeResult::Written);
    EXPECT_EQ(count.outOfRange, 2);
    EXPECT_EQ(value(path, 1, 8), qint32(holeOf(path).NullValue));
}

TEST_F(PostProcessingTest, TheEalWindowProcessesTheRunJustRecordedAndStaysOpen) {
    const QString path = recordTool("K273", 8, 3);
    storeInputs(path, {100, -50, 25, 0});
    frmEAL& w = frmEAL::instance();
    EXPECT_EQ(w.windowTitle(), "  EAL post processing");
    w.EALFileName = path;
    QString context;
    noteContextWhenTheClockMoves(context);
    modal.expect("frmEAL", [&](QDialog&) {
        // The message box stays hidden until Process has something to say.
        EXPECT_TRUE(w.picmessage->isHidden());
        w.comprocess->click();
        EXPECT_FALSE(w.picmessage->isHidden());
        EXPECT_EQ(value(path, 3, 8), 75);
        EXPECT_TRUE(frmEAL::isLoaded());  // open until Cancel
        w.comcancel->click();
    });
    w.showModal();
    // Cancel both ends the modal loop and unloads the window.
    EXPECT_FALSE(frmEAL::isLoaded());
    // The waiting text shows at step 0, before the loading that counts as step 1, and the routine
    // named is the button's own.
    EXPECT_EQ(context, "comprocess_click 0");
}

// The counts of results stored as null make the message wider than either window's box: every
// word of it is shown within the box, the counts on lines of their own as they fit.
TEST_F(PostProcessingTest, TheProcessedMessageIsShownWholeWithinTheWindowsBox) {
    const QString eal = ealRunOfFourSumsWithoutDataAndOneOutOfRange();
    frmEAL& a = frmEAL::instance();
    a.EALFileName = eal;
    modal.expect("frmEAL", [&](QDialog&) {
        // A line is broken at a space, which moves to the start of the next one. The lines put
        // together therefore give the message back unchanged, with no word lost.
        EXPECT_EQ(
            shownWhole(*a.picmessage, *a.comprocess),
            (QStringList{" Processed 6 data points, 4 results of inputs without data stored as "
                         "null, 1",
                         " result out of range stored as null"}));
        a.comcancel->click();
    });
    a.showModal();

    const QString elk = recordTool("K327", 10, 20);
    storeInputs(elk, {4000000, 3000000, 3600000, 3100000});
    QByteArray b = fileBytes(elk);
    putScanLongAt(b, channelAt(b, 10, 3), holeOf(elk).NullValue);
    platform::replaceFileAtomically(elk, b);
    frmELK& k = frmELK::instance();
    k.ELKFileName = elk;
    modal.expect("frmELK", [&](QDialog&) {
        const QStringList lines = shownWhole(*k.picmessage, *k.comprocess);
        // For this window the place of the break is left open: the joined lines must equal the
        // message, and there must be at least two.
        EXPECT_EQ(lines.join(""),
                  " Processed 20 data points, 40 results of inputs without data stored as null");
        EXPECT_GE(lines.size(), 2);
        k.cmdclose->click();
    });
    k.showModal();
}

// A file refused while it is loaded is reported at the processing's first step, the loading.
TEST_F(PostProcessingTest, AFileOfTheOtherToolIsRefusedAtTheLoadingStep) {
    const QString eal = recordTool("K273", 8, 3);
    const QString elk = recordTool("K327", 10, 3);
    QStringList contexts;
    // This handler takes the place of the fixture's, so it passes each call on to msgbox.answer;
    // without that the expectations set below would not be met. The context has to be noted while
    // the message is up, as it is gone once the click has been handled.
    platform::setMessageBoxHandler([&](const platform::MessageBoxCall& call) {
        const platform::ErrorContext& e = platform::errorContext();
        contexts << e.RoutineName + " " + QString::number(e.RoutineStep);
        return msgbox.answer(call);
    });
    msgbox.expect(vbOK, "ELK processing needs a run of the ELK tool, with 10 channels");
    modal.expect("frmELK", [&](QDialog&) {
        frmELK::instance().ELKFileName = eal;
        frmELK::instance().comprocess->click();
        frmELK::instance().cmdclose->click();
    });
    frmELK::instance().showModal();
    msgbox.expect(vbOK, "EAL processing needs a run of the EAL tool, with 8 channels");
    modal.expect("frmEAL", [&](QDialog&) {
        frmEAL::instance().EALFileName = elk;
        frmEAL::instance().comprocess->click();
        frmEAL::instance().comcancel->click();
    });
    frmEAL::instance().showModal();
    // Both windows use the same routine name, and step 1 is one past the waiting step, so the
    // refusal is placed in the loading.
    EXPECT_EQ(contexts, (QStringList{"comprocess_click 1", "comprocess_click 1"}));
    EXPECT_EQ(msgbox.pending(), 0);
}

// The window is followed through a whole round: defaults when nothing is stored, one box changed,
// the run processed, the settings kept, and the changed box back at the next opening.
TEST_F(PostProcessingTest, TheElkWindowKeepsItsParametersAndProcessesTheRun) {
    const QString path = recordTool("K327", 10, 20);
    storeInputs(path, {4000000, 3000000, 3600000, 3100000});
    frmELK& w = frmELK::instance();
    EXPECT_EQ(w.windowTitle(), "  ELK Parameters for Processing");
    // ASSERT, because the boxes are looked up by name afterwards and an incomplete set would make
    // those lookups pointless.
    ASSERT_EQ(w.boxes.size(), 24u);
    EXPECT_EQ(w.box("Kf").text(), "2.20E+09");  // defaults when the store has none
    EXPECT_EQ(w.box("numavgcond").text(), "13");
    // The text "13" has to arrive in the parameters as a number, and so does the porosity's
    // exponent form just below.
    EXPECT_EQ(w.parameters().N, 13);
    EXPECT_DOUBLE_EQ(w.parameters().k, 1E-14);
    w.ELKFileName = path;
    w.box("numavg1").setText("7");
    QString context;
    noteContextWhenTheClockMoves(context);
    modal.expect("frmELK", [&](QDialog&) {
        w.comprocess->click();
        // The default ElkParameters give this same number for the first scan, so the window's
        // texts have been turned into equal parameters on the way.
        EXPECT_EQ(value(path, 1, 6), -21921);
        w.cmdclose->click();
    });
    w.showModal();
    EXPECT_FALSE(frmELK::isLoaded());
    EXPECT_EQ(context, "comprocess_click 0");
    // Closing the window must leave no form named in the error context, or a later fault would be
    // reported against it.
    EXPECT_EQ(platform::errorContext().FormContext, "??");
    EXPECT_EQ(GetSetting("Tarvik", "ELK tool", "Pts avg component sum"), "7");
    // A box that was not touched is stored too, in the written form the window shows and not as a
    // bare number.
    EXPECT_EQ(GetSetting("Tarvik", "ELK tool", "Input average porosity"), "1.0000E-14");
    EXPECT_EQ(frmELK::instance().box("numavg1").text(), "7");  // back at the next opening
    // This second instance was made just by asking for it and was not shown, so no Cancel click
    // unloads it.
    frmELK::unload();
}

}  // namespace
