// Data scans built by the box model's frame builder, decoded into the decoded-scan state.

#include <QStringList>

#include <cmath>
#include <limits>

#include "LinkTestSupport.h"
#include "VekFrames.h"
#include "core/AppState.h"
#include "equipment/EquipmentState.h"
#include "link/ScanDecoder.h"
#include "platform/ErrorTrap.h"
#include "state/DecodedScan.h"
#include "state/DisplayState.h"
#include "state/LinkState.h"
#include "state/LiveRings.h"
#include "state/RunState.h"
#include "support/CaseNames.h"
#include "support/TarvikTest.h"

using veksim::BoxModel;
using veksim::DataScan;

namespace {

// The frame's bytes after its length byte, as the frame reader leaves them (element k = byte k).
OneBasedBuffer<qint32> scanBytes(const QByteArray& frame) {
    OneBasedBuffer<qint32> bytes(1000);
    // Starting at 1 drops the length byte, so callers pass the frame size less one as the count.
    // The cast to quint8 matters where char is signed: a byte of 0x91 would otherwise arrive
    // negative.
    for (int k = 1; k < frame.size(); ++k) bytes(k) = quint8(frame[k]);
    return bytes;
}

// Sets up a decoder that changes nothing by itself: winch factor 1, channels taken as received,
// calibration 0 + 1x, and a tool that adds no channels. A test then alters the one setting it is
// about, and what differs in the result comes from that setting.
class ScanDecoderTest : public TarvikTest {
  protected:
    void SetUp() override {
        TarvikTest::SetUp();
        useBox(BoxModel::Vek4);
        EquipmentState& eq = equipmentState();
        eq.CurrentWinchRec.DepthFactor = 1.0;
        eq.CurrentToolRec.ToolID = "GAMMA";
        for (int i = 1; i <= 20; ++i) {
            eq.SensorFormatType(i) = 5;
            eq.SensorFormatFactor(i) = 1.0f;
            calibrate(i, {0.0, 1.0});
        }
        displayState().DrillerDepthValue = 500;
        settings().LoggingMethod = SamplingMethod::Time;
        // The first two scans of a run are not decoded, so the count starts at 3 to have the first
        // decode() give values.
        decodedScan().ScansReceived = 3;
    }
    // The event lines so far, red and bold ones marked "!".
    static QStringList logged() {
        QStringList out;
        for (const LoggedLine& l : loggedLines())
            out << (l.colour == 2 && l.bold ? "!" : "") + l.text;
        return out;
    }
    // Model, depth scale and expected status have to change together. decode() builds its frame
    // from model_ while the decoder goes by linkState(), and a frame of one box read as the
    // other's would put the fields in the wrong places. A Vek4 counts depth in quarters, hence
    // 0.25.
    void useBox(BoxModel model) {
        model_ = model;
        linkState().VekModel = vekBoxModelOf(veksim::modelName(model));
        linkState().DepthCountScale = model == BoxModel::Vek4 ? 0.25 : 1.0;
        linkState().VekExpectedStatus = veksim::idleStatus(model);
    }
    // Stores the coefficients lowest power first, for one sensor.
    static void calibrate(int sensor, std::vector<double> coefficients) {
        auto& cal = equipmentState().CurrentCalibration;
        // The order is one less than the number of coefficients, and not below 0: {1, 2, 3} gives
        // 2, while {} and {-4.5} both give 0. The size is made an int before the 1 is taken off,
        // since an unsigned 0 - 1 would wrap to a huge number.
        cal.FitOrder(1, sensor) = qint16(std::max<int>(int(coefficients.size()) - 1, 0));
        for (size_t k = 0; k < coefficients.size(); ++k)
            cal.Coefficients(1, sensor, int(k + 1)) = coefficients[k];
    }
    // Decodes one scan of the box in use.
    void decode(const DataScan& scan) {
        // Takes the same path as a received scan: build the frame, drop the length byte, decode.
        // The results land in decodedScan() and linkState(), where the tests read them.
        const QByteArray frame = veksim::dataScanFrame(model_, scan);
        Vek_GetValues(int(frame.size()) - 1, scanBytes(frame));
    }
    // The default time step of 5000 is half a second, in units of 0.1 ms, so 500 counts become
    // 1000 per second.
    static DataScan scanWith(std::vector<quint16> channels, quint16 timeStep = 5000) {
        DataScan scan;
        scan.channels = std::move(channels);
        scan.timeStep = timeStep;
        scan.status = 0x91;
        return scan;
    }
    static float raw(int i) { return decodedScan().ScanRaw(i); }
    static float cal(int i) { return decodedScan().ScanCalibrated(i); }

    // The box whose frames decode() builds; set it through useBox so that linkState() agrees.
    BoxModel model_ = BoxModel::Vek4;
};

// One scan's raw words and the values they should decode to. Depth is in metres for a winch factor
// of 2.0.
struct FieldCase {
    const char* what;
    BoxModel model;
    qint32 depthCount;
    quint16 voltageWord, currentWord;
    float depth, volts, milliamps;
};

class ScanFieldTest : public ScanDecoderTest, public ::testing::WithParamInterface<FieldCase> {};

// The winch factor is 2.0 here, not the fixture's 1.0, so a decoder that forgot it would fail. On
// a Vek4, 1000 counts x 0.01 x 2.0 x 0.25 make 5 m; on a Vek2Plus, -1 count makes -0.02 m.
TEST_P(ScanFieldTest, DepthCurrentAndVoltage) {
    const FieldCase& c = GetParam();
    useBox(c.model);
    equipmentState().CurrentWinchRec.DepthFactor = 2.0;
    DataScan scan = scanWith({100, 200});
    scan.depthCount = c.depthCount;
    scan.voltage = c.voltageWord;
    scan.current = c.currentWord;
    scan.status = 0x93;
    // The auxiliary word is decoded for a Vek4 alone; for a Vek2Plus ScanAux comes out 0.
    scan.aux = 0xFFFE;
    decode(scan);
    // Depth is a product of factors and is compared with a float tolerance. Voltage and current
    // are rounded to whole numbers, so they must match exactly.
    EXPECT_FLOAT_EQ(linkState().CurrentDepth, c.depth) << c.what;
    EXPECT_EQ(decodedScan().ToolVoltage, c.volts) << c.what;
    EXPECT_EQ(decodedScan().ToolCurrent, c.milliamps) << c.what;
    EXPECT_EQ(linkState().VekLastStatus, 0x93) << c.what;
    EXPECT_EQ(decodedScan().ScanAux, c.model == BoxModel::Vek4 ? 0xFFFE : 0) << c.what;
    EXPECT_EQ(decodedScan().ScanChannels, 2) << c.what;
    EXPECT_EQ(raw(2), 200) << c.what;
}

// On a Vek4, words above 2048 are negative 12-bit numbers, but the result is shown without its
// sign: 0xFFF is -1, x 0.55 is -0.55, and 1 is expected; 2049 is -2047, x 0.0485 is about -99.3,
// and 99 is expected. The half cases are 30 x 0.55 = 16.5, giving 16, and 1000 x 0.0485 = 48.5,
// giving 48. A Vek2Plus current of 45 is taken as it stands.
INSTANTIATE_TEST_SUITE_P(
    Cases, ScanFieldTest,
    ::testing::Values(
        // Depth counts either side of the 24-bit sign boundary; metres = count x 0.01 x 2.0 x
        // scale.
        FieldCase{"FFFFFF is -1", BoxModel::Vek2Plus, -1, 0, 45, -0.02f, 0, 45},
        FieldCase{"800000 is the most negative", BoxModel::Vek2Plus, 0x800000, 0, 45, -167772.16f,
                  0, 45},
        FieldCase{"800001 is negative", BoxModel::Vek2Plus, 0x800001 - 0x1000000, 0, 0, -167772.14f,
                  0, 0},
        FieldCase{"a Vek4 counts quarters", BoxModel::Vek4, 1000, 0, 0, 5.0f, 0, 0},
        FieldCase{"a Vek4 FFFFFF", BoxModel::Vek4, -1, 0, 0, -0.005f, 0, 0},
        // 12-bit current (0.55 mA) and voltage (0.0485 V), rounded halves to even.
        FieldCase{"current 30 is 16.5 mA", BoxModel::Vek4, 0, 1000, 30, 0, 48, 16},
        FieldCase{"voltage 31 is 1.5035 V", BoxModel::Vek4, 0, 31, 0, 0, 2, 0},
        FieldCase{"current FFF is -1 x 0.55", BoxModel::Vek4, 0, 2048, 0xFFF, 0, 99, 1},
        FieldCase{"voltage 2049 is -2047", BoxModel::Vek4, 0, 2049, 0, 0, 99, 0}),
    testing_support::NamedByWhat());

// Each channel has its own format type, so one scan covers the whole table. Type 1 divides by the
// time step, type 2 is 1,000,000 / period x factor (1,000,000 / 400 x 2 = 5000), and type 3 takes
// 4096 off words above 2048 (4095 becomes -1). The calibration is 0 + 1x, so the calibrated value
// equals the raw one.
TEST_F(ScanDecoderTest, ChannelsByFormatTypeThenCalibrated) {
    struct Channel {
        qint16 type;
        float factor;
        quint16 word;
        float raw, calibrated;
    } channels[] = {
        {1, 1, 500, 1000, 1000},      // counts in 0.5 s: 1000 per second
        {1, 1, 3, 6, 6},              // 6.0
        {2, 2, 400, 5000, 5000},      // a period of 400 us x factor 2: 5000 Hz
        {2, 2, 0, 0, 0},              // no period: no frequency and no calibration
        {3, 1, 4095, -1, -1},         // 12-bit signed
        {3, 1, 2048, 2048, 2048},     // 2048 itself stays positive
        {3, 1, 2049, -2047, -2047},   //
        {4, 1, 1234, 0, 0},           // no value
        {5, 1, 65535, 65535, 65535},  // as received
        {9, 1, 1234, 0, 0},           // an unknown type gives nothing
    };
    std::vector<quint16> words;
    for (int i = 0; i < 10; ++i) {
        equipmentState().SensorFormatType(i + 1) = channels[i].type;
        equipmentState().SensorFormatFactor(i + 1) = channels[i].factor;
        words.push_back(channels[i].word);
        // Left over from an earlier scan, as it were: channels that should give 0 must have it
        // written, not just be skipped.
        decodedScan().ScanCalibrated(i + 1) = 99;
    }
    decode(scanWith(words));
    ASSERT_EQ(decodedScan().ScanChannels, 10);
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(raw(i + 1), channels[i].raw) << "channel " << i + 1;
        EXPECT_EQ(cal(i + 1), channels[i].calibrated) << "channel " << i + 1;
    }
}

// A step of 20000 is 2 s, so 3 and 5 counts are 1.5 and 2.5 per second. Both give 2; rounding
// halves upwards would turn the second into 3.
TEST_F(ScanDecoderTest, CountsPerSecondRoundHalvesToEven) {
    equipmentState().SensorFormatType(1) = 1;
    equipmentState().SensorFormatType(2) = 1;
    decode(scanWith({3, 5}, 20000));  // 1.5 and 2.5 per second
    EXPECT_EQ(raw(1), 2);
    EXPECT_EQ(raw(2), 2);
}

// For a raw value of 10, channel 1 gives 1 + 20 + 300 = 321. Channel 3 has a constant of -4.5 but
// gives 0, because an order of 0 means no calibration rather than a constant one.
TEST_F(ScanDecoderTest, CalibrationPolynomials) {
    calibrate(1, {1.0, 2.0, 3.0});  // 1 + 2x + 3x^2
    calibrate(2, {});               // not calibrated
    calibrate(3, {-4.5});           // order 0 counts as not calibrated
    calibrate(4, {0.25, 0.5});
    decode(scanWith({10, 10, 10, 0}));
    EXPECT_EQ(cal(1), 321);
    EXPECT_EQ(cal(2), 0);
    EXPECT_EQ(cal(3), 0);
    EXPECT_EQ(cal(4), 0.25f);  // x^0 is 1 also for x = 0
}

TEST_F(ScanDecoderTest, ACalibrationOrderBeyondTheCoefficientsHeldIsClampedAndLoggedOnce) {
    calibrate(1, std::vector<double>(20, 1.0));  // order 19: every coefficient held is 1
    // Set after calibrate(), which would otherwise write its own order of 19 over it.
    equipmentState().CurrentCalibration.FitOrder(1, 1) = 25;
    decode(scanWith({2}));
    // The same scan again: the order is still too high, but the log must not gain a second line.
    decode(scanWith({2}));
    // Twenty coefficients of 1 at x = 2 add up to 2^0 + ... + 2^19 = 2^20 - 1 = 1048575, which a
    // float holds exactly. Any index past the twentieth would change the sum or fault.
    EXPECT_EQ(cal(1), float(std::pow(2.0, 20) - 1));
    ASSERT_EQ(logged().size(), 1);
    EXPECT_TRUE(logged()[0].startsWith("!Calibration order 25 of sensor 1"))
        << logged()[0].toStdString();
}

TEST_F(ScanDecoderTest, TimeStepsAddUpAndAZeroStepKeepsTheCalibratedValues) {
    decodedScan().RunTime = 100;
    decode(scanWith({7}, 5000));
    EXPECT_EQ(decodedScan().ScanTimeStep, 5000);
    // The time step is an unsigned 16-bit number: 65535 has to add its full value and not count as
    // -1. The run time then stands at 70635.
    decode(scanWith({8}, 65535));
    EXPECT_EQ(decodedScan().RunTime, 100 + 5000 + 65535);
    EXPECT_EQ(cal(1), 8);
    decode(scanWith({9}, 0));
    // With a step of 0 the raw value is cleared, not set to the 9 that was sent, while the
    // calibrated value of the scan before stays at 8.
    EXPECT_EQ(raw(1), 0);
    EXPECT_EQ(cal(1), 8);
}

// The run time is a signed 32-bit sum, so the room left has to be checked before adding. A step
// that does not fit leaves the time as it was, ends logging, logs one bold red line and keeps the
// scan from being recorded. From 4999 below the limit a step of 5000 is one too many.
TEST_F(ScanDecoderTest, ARunStopsBeforeItsTimeWouldWrap) {
    const qint32 most = std::numeric_limits<qint32>::max();
    struct Case {
        qint32 before;
        quint16 step;
        qint32 after;
        bool stopped;
    } cases[] = {
        {most - 5000, 5000, most, false},  // exactly full still counts
        {most - 4999, 5000, most - 4999, true},
        {most, 1, most, true},
        {most, 0, most, false},
    };
    for (const Case& c : cases) {
        decodedScan().RunTime = c.before;
        runState().LoggingActive = true;
        // The log grows through all the cases, so each case compares just the lines added since
        // this point.
        const qsizetype earlier = logged().size();
        decode(scanWith({7}, c.step));
        EXPECT_EQ(decodedScan().RunTime, c.after) << c.before << " + " << c.step;
        EXPECT_EQ(runState().LoggingActive, !c.stopped) << c.before << " + " << c.step;
        EXPECT_EQ(logged().mid(earlier),
                  c.stopped ? QStringList{"!" + runTimeFullText()} : QStringList{});
        if (c.stopped) {
            EXPECT_FALSE(decodedScan().ScanToRecord);
        }
    }
}

// A normal scan first leaves two channels of 7 and a status of 0x91. The scans counted 1 and 2
// then carry three channels and a status of 0x55, and neither gets through: the raw values and
// time step are zeroed and nothing is recorded, while channel count, calibrated values and status
// stay as they were.
TEST_F(ScanDecoderTest, TheFirstTwoScansOfARunOnlyClear) {
    decode(scanWith({7, 7}));
    decodedScan().ScanToRecord = true;
    linkState().VekLastStatus = 0x91;
    for (int received : {1, 2}) {
        decodedScan().ScansReceived = received;
        DataScan scan = scanWith({1, 2, 3});
        scan.status = 0x55;
        decode(scan);
        EXPECT_EQ(decodedScan().ScanChannels, 2);
        EXPECT_EQ(raw(1), 0);
        EXPECT_EQ(cal(1), 7);
        EXPECT_EQ(decodedScan().ScanTimeStep, 0);
        EXPECT_FALSE(decodedScan().ScanToRecord);
        EXPECT_EQ(linkState().VekLastStatus, 0x91);
    }
}

TEST_F(ScanDecoderTest, AnEmptyScanCannotBeDeciphered) {
    // Leaves values other than zero behind, so the checks below show that an empty scan clears
    // them.
    decode(scanWith({7, 7}));
    Vek_GetValues(0, OneBasedBuffer<qint32>(1000));
    // No status at all is -1, which a status byte, being 0 to 255, cannot be mistaken for.
    EXPECT_EQ(linkState().VekLastStatus, -1);
    EXPECT_EQ(decodedScan().ScanChannels, 0);
    EXPECT_EQ(linkState().CurrentDepth, 0);
    EXPECT_EQ(decodedScan().ToolCurrent, 0);
    EXPECT_EQ(raw(1), 0);
    EXPECT_EQ(logged(), QStringList{"!Problems deciphering data from Vek"});
}

// A Vek2Plus scan has 7 bytes besides its channels (depth 3, time step 2, status 1, current 1) and
// 2 for each channel, so the count is (L - 7) / 2 with halves rounded to even. L = 8 gives 0.5 and
// so 0, L = 10 gives 1.5 and so 2, and L = 5 gives -1: code that uses the count must allow for a
// negative one.
TEST_F(ScanDecoderTest, ChannelCountFollowsTheLength) {
    useBox(BoxModel::Vek2Plus);
    struct Case {
        int length, channels;
    } cases[] = {{7, 0}, {8, 0}, {9, 1}, {10, 2}, {5, -1}, {6, 0}};
    for (const Case& c : cases) {
        OneBasedBuffer<qint32> bytes(1000);
        // On a Vek2Plus the status is the last byte but one, whatever the length.
        bytes(c.length - 1) = 0x81;
        Vek_GetValues(c.length, bytes);
        EXPECT_EQ(decodedScan().ScanChannels, c.channels) << "L = " << c.length;
        EXPECT_EQ(linkState().VekLastStatus, c.length > 1 ? 0x81 : 0);
    }
}

// 124 channels x 2 + 7 is 255, the most a length byte can say. ScanChannels keeps the 124 while
// values exist for 20, so a loop up to ScanChannels also has to stop at MaxChannels. The current
// is still found at the end of the frame, behind the channels that were not stored.
TEST_F(ScanDecoderTest, ALengthForMoreChannelsThanAScanHoldsWritesNoFurther) {
    useBox(BoxModel::Vek2Plus);
    DataScan scan = scanWith(std::vector<quint16>(124, 300));
    scan.current = 50;
    // A channel past the 20 the values hold would be a subscript fault, not a write.
    EXPECT_EQ(faultNumberOf([&] { decode(scan); }), 0);  // L = 255
    EXPECT_EQ(decodedScan().ScanChannels, 124);  // the run's channel check sees the real count
    EXPECT_EQ(raw(20), 300);
    EXPECT_EQ(cal(20), 300);
    EXPECT_EQ(decodedScan().ToolCurrent, 50);
    // The next scan clears only the channels the arrays hold.
    EXPECT_EQ(faultNumberOf([&] { decode(scanWith({1})); }), 0);
    // Channel 2 held 300 from the long scan and is cleared, though the new scan has one channel.
    EXPECT_EQ(raw(2), 0);
}

// A channel outside 1..20 reaches no memory beside the values: the index is a subscript fault,
// which the event's trap hands to the error exit.
TEST_F(ScanDecoderTest, AChannelOutsideTheScanValuesIsASubscriptFault) {
    // With trapping on, handleEvent passes a fault to the error exit handler set below, and so the
    // fault number can be caught there.
    platform::errorContext().ErrorTrapping = true;
    // A const reference, so that the reading case goes through the const access and the writing
    // case through the other; both have to check the index.
    const DecodedScan& read = decodedScan();
    // The two nearest indexes outside the range, 0 and one past the last.
    for (int channel : {0, DecodedScan::MaxChannels + 1}) {
        for (bool write : {true, false}) {
            SCOPED_TRACE(testing::Message() << "channel " << channel << (write ? " set" : " read"));
            int number = 0;
            platform::setErrorExitHandler([&](const platform::RuntimeFault& f) {
                number = f.number();
                // Ends the program from the handler with code 0, which expectProgramEnd returns.
                // The number noted just before tells which fault it was.
                platform::EndProgram(0);
            });
            const int code = expectProgramEnd([&] {
                platform::handleEvent([&] {
                    if (write)
                        decodedScan().ScanRaw(channel) = 1;
                    else
                        decodedScan().ScanRaw(1) = read.ScanRaw(channel);
                });
            });
            EXPECT_EQ(code, 0);
            EXPECT_EQ(number, platform::errSubscript);
            // The values are still all zero in the reading case too, as the fault comes before
            // anything is stored in channel 1.
            EXPECT_EQ(read.ScanRaw, (OneBased<float, DecodedScan::MaxChannels>{}));
            EXPECT_EQ(read.ScanCalibrated, (OneBased<float, DecodedScan::MaxChannels>{}));
        }
    }
}

// The driller's depth and the warning distance are typed in the display unit; the scan's depth
// is metres. In feet both are brought to metres before they are compared.
TEST_F(ScanDecoderTest, ADrillersDepthAndWarningDistanceTypedInFeetAreComparedInMetres) {
    struct Case {
        float drillerFeet;
        float depth;  // metres
        bool inRange, warning;
    };
    useBox(BoxModel::Vek2Plus);
    settings().DepthUnits = DepthUnits::Feet;
    // Feet in one metre, about 3.28, so a typed depth is divided by it to give metres.
    settings().DepthUnitFactor = 1 / 0.3048;
    settings().LoggingMethod = SamplingMethod::Depth;
    settings().WarningDistance = 10;  // 3.048 m
    equipmentState().LogDirection = LogDirection::Down;
    // Tool and bridle length are in centimetres: 150 + 50 make the 2 m that reach below the
    // measured depth.
    equipmentState().CurrentToolRec.ToolLength = 150;
    equipmentState().CurrentToolRec.BridleLength = 50;  // 2 m of tool
    displayState().TopDepthLimit = -1;
    // 100 ft is 30.48 m: at 25 m 3.48 m are left below the tool, at 26 m 2.48 m; 90 ft is 27.43 m.
    for (const Case& c :
         {Case{100, 25, true, false}, Case{100, 26, true, true}, Case{90, 26, false, false}}) {
        SCOPED_TRACE(testing::Message() << c.drillerFeet << " ft, tool at " << c.depth << " m");
        // At 26 m the tool's end is at 28 m. That is short of 30.48 m but past the 27.43 m of a 90
        // ft hole, so the last case is out of range and gives no warning. Were the 100 ft taken as
        // metres, 72 m would seem to be left and the warning at 26 m would not come.
        displayState().DrillerDepthValue = c.drillerFeet;
        // Half a metre above the new depth, so the scan counts as a move in the logging direction.
        decodedScan().LastRecordedDepth = c.depth - 0.5f;
        DataScan scan = scanWith({1});
        // Rounded rather than cut off, since a float depth x 100 can fall just below the whole
        // count. A Vek2Plus has 100 counts to the metre at a winch factor of 1.
        scan.depthCount = qint32(std::lround(c.depth * 100));
        decode(scan);
        EXPECT_EQ(decodedScan().DepthInRange, c.inRange);
        EXPECT_EQ(decodedScan().DepthWarning, c.warning);
    }
}

// One scan at a given depth, with the state before it and the flags expected after it.
struct WindowCase {
    const char* what;
    const char* method;
    bool up;
    // -9999 means that no depth has been recorded yet; the first scan in range then stores its
    // depth and is not recorded itself.
    float lastRecorded;
    float depth;
    bool allow;
    bool inRange, plausible, recorded;
    float lastAfter;
    bool warning;
};

class DepthWindowTest : public ScanDecoderTest, public ::testing::WithParamInterface<WindowCase> {};

// Three decisions are checked apart from one another: whether the depth lies in the hole, whether
// it is believable at all, and whether the scan is to be recorded. The hole is 200 m deep with a
// top limit of -1 m, and the tool reaches 2 m below the depth.
TEST_P(DepthWindowTest, Flags) {
    const WindowCase& c = GetParam();
    useBox(BoxModel::Vek2Plus);
    settings().LoggingMethod = samplingMethodOfField(c.method).value();
    settings().WarningDistance = 3.0;
    equipmentState().LogDirection = c.up ? LogDirection::Up : LogDirection::Down;
    equipmentState().AllowLogging = c.allow;
    equipmentState().CurrentToolRec.ToolLength = 150;
    equipmentState().CurrentToolRec.BridleLength = 50;  // 2 m of tool
    displayState().TopDepthLimit = -1;
    displayState().DrillerDepthValue = 200;
    decodedScan().LastRecordedDepth = c.lastRecorded;
    DataScan scan = scanWith({1});
    scan.depthCount = qint32(std::lround(c.depth * 100));
    decode(scan);
    const DecodedScan& s = decodedScan();
    EXPECT_EQ(s.DepthInRange, c.inRange) << c.what;
    EXPECT_EQ(s.DepthPlausible, c.plausible) << c.what;
    EXPECT_EQ(s.ScanToRecord, c.recorded) << c.what;
    EXPECT_FLOAT_EQ(s.LastRecordedDepth, c.lastAfter) << c.what;
    EXPECT_EQ(s.DepthWarning, c.warning) << c.what;
}

// By time, a scan in range is recorded even when the tool moved the other way, and the last
// recorded depth stays. By depth, it has to have moved in the logging direction by less than a
// metre: 100 to 100.5 is recorded and becomes the last depth, 100 to 101 is not. At 198.5 m the
// tool ends at 200.5 m, past the hole, which AllowLogging lets through. Depths of 1201 and -102 m
// are not even plausible.
INSTANTIATE_TEST_SUITE_P(
    Cases, DepthWindowTest,
    ::testing::Values(
        WindowCase{"first in-range scan only arms", "TIME", false, -9999, 50, false, true, true,
                   false, 50, false},
        WindowCase{"time: every later scan", "TIME", false, 50, 49, false, true, true, true, 50,
                   false},
        WindowCase{"first depth scan only arms", "DEPTH", false, -9999, 50, false, true, true,
                   false, 50, false},
        WindowCase{"down half a metre", "DEPTH", false, 100, 100.5f, false, true, true, true,
                   100.5f, false},
        WindowCase{"down a whole metre", "DEPTH", false, 100, 101, false, true, true, false, 100,
                   false},
        WindowCase{"down but moved up", "DEPTH", false, 100, 99.9f, false, true, true, false, 100,
                   false},
        WindowCase{"up half a metre", "DEPTH", true, 100, 99.5f, false, true, true, true, 99.5f,
                   false},
        WindowCase{"up but moved down", "DEPTH", true, 100, 100.5f, false, true, true, false, 100,
                   false},
        // 3.0 m warning distance: down, 198 - 195.5 = 2.5 m left; up, 1.5 + 1 = 2.5 m left.
        WindowCase{"near the bottom", "DEPTH", false, 195, 195.5f, false, true, true, true, 195.5f,
                   true},
        WindowCase{"near the top", "DEPTH", true, 2, 1.5f, false, true, true, true, 1.5f, true},
        WindowCase{"tool past the driller's depth", "TIME", false, 50, 198.5f, false, false, true,
                   false, 50, false},
        WindowCase{"logging allowed past it", "TIME", false, 50, 198.5f, true, true, true, true, 50,
                   false},
        WindowCase{"above the top", "TIME", false, 50, -2, false, false, true, false, 50, false},
        WindowCase{"far below the hole", "TIME", false, 50, 1201, false, false, false, false, 50,
                   false},
        WindowCase{"far above the hole", "TIME", false, 50, -102, false, false, false, false, 50,
                   false}),
    testing_support::NamedByWhat());

}  // namespace

namespace {

TEST_F(ScanDecoderTest, DeviationToolOrdersItsComponentsAndAddsItsDerivedChannels) {
    equipmentState().CurrentToolRec.ToolID = "K305";
    settings().LoggingMethod = SamplingMethod::Depth;
    settings().SamplingInterval = 10;
    liveRings().RingCount = 5;
    decodedScan().DevEastTotal = 3000;
    decodedScan().DevNorthTotal = 4000;
    // A horizontal hole (gravity along z) with the field at 36.87 degrees: the box sends mx, gx,
    // my, gy, mz, gz, then two more channels; negative values as 16-bit two's complement.
    const quint16 mx = 4000, my = quint16(65536 - 3000), mz = 0, gx = 0, gy = 0, gz = 10000;
    // Field and gravity words are sent in turn, while the decoded order is the three field
    // components first and then the three of gravity. The words 11 and 12 do not show up in the
    // result, as derived values take channels 7 and 8.
    decode(scanWith({mx, gx, my, gy, mz, gz, 11, 12}));
    ASSERT_EQ(decodedScan().ScanChannels, 12);
    // Channel 7 is the angle of 36.8699 degrees x 10000, and channel 9 the field strength, the
    // root of 4000² + 3000², 5000. The totals grow from 3000 to 3600 and from 4000 to 4800, steps
    // of 600 and 800 in the 3 to 4 ratio of the field's components, and channel 12 is their
    // resultant, 6000.
    const float expected[] = {4000, -3000, 0, 0, 0, 10000, 368699, 0, 5000, 3600, 4800, 6000};
    // The derived values come from floating-point trigonometry, so one unit either way is
    // accepted.
    for (int i = 1; i <= 12; ++i) {
        EXPECT_NEAR(raw(i), expected[i - 1], 1) << "channel " << i;
        EXPECT_EQ(cal(i), raw(i)) << "channel " << i << " calibrated again";
    }
}

// The words sent for a tool, the channel count after decoding and the raw values worth checking;
// channels not listed are not compared.
struct ToolCase {
    const char* tool;
    std::vector<quint16> words;
    int channels;
    std::vector<std::pair<int, float>> raws;  // channel, raw value
};

class ToolChannelTest : public ScanDecoderTest, public ::testing::WithParamInterface<ToolCase> {};

TEST_P(ToolChannelTest, ChannelsOfTheTool) {
    const ToolCase& c = GetParam();
    equipmentState().CurrentToolRec.ToolID = c.tool;
    decode(scanWith(c.words));
    EXPECT_EQ(decodedScan().ScanChannels, c.channels) << c.tool;
    for (auto [channel, value] : c.raws) EXPECT_EQ(raw(channel), value) << c.tool << " " << channel;
}

// The tool decides what becomes of the words. K284 reports 5 channels for ten words and reads
// channels 4 to 6 as signed, so 65535 is -1 there but stays 65535 in channel 3. K327 gains an
// eleventh channel and has its fifth and ninth set to 0. K273 gains a seventh, here 100. GAMMA
// passes its words on unchanged.
INSTANTIATE_TEST_SUITE_P(
    Cases, ToolChannelTest,
    ::testing::Values(
        ToolCase{"K284",
                 {65535, 65535, 65535, 65535, 32768, 32767, 1, 1, 1, 1},
                 5,
                 {{3, 65535}, {4, -1}, {5, -32768}, {6, 32767}}},
        ToolCase{"K327", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, 11, {{4, 4}, {5, 0}, {9, 0}, {10, 10}}},
        ToolCase{"K273", {1, 2, 3, 4, 5, 6}, 7, {{6, 6}, {7, 100}}},
        ToolCase{"GAMMA", {65535, 7}, 2, {{1, 65535}, {2, 7}}}),
    testing_support::NamedByTool());

struct TemperatureCase {
    const char* tool;
    // Channel numbers, which differ from tool to tool: where the compensated and the differential
    // value are stored.
    int compensated, differential;
    const char* units;
    quint16 temperature;
    bool calibrated;
    qint32 ring;
    float expectCompensated, expectDifferential, prevAfter;
};

class TemperatureTest : public ScanDecoderTest,
                        public ::testing::WithParamInterface<TemperatureCase> {};

// Compensation is 2% for each degree away from 25 Celsius, and the result is x 1000: at 35
// degrees, 2 x 1000 x 1.02^10 is 2438. 95 F is 35 C and gives the same.
TEST_P(TemperatureTest, CompensatedAndDifferentialChannels) {
    const TemperatureCase& c = GetParam();
    EquipmentState& eq = equipmentState();
    eq.CurrentToolRec.ToolID = c.tool;
    eq.CurrentToolRec.SensorUnits(1, 2) = c.units;
    // Without a calibrated temperature both derived values are 0, and the previous value stays at
    // 30 so that the next difference is not taken from a false reading.
    if (!c.calibrated) calibrate(2, {});
    liveRings().RingCount = c.ring;
    // The differential is the change from this value x 1000, in the sensor's own unit: 35 - 30
    // gives 5000, and 95 F gives 65000. With a ring count of 0 there is no difference yet and it
    // is 0, but the new temperature is still kept for the next scan.
    decodedScan().PrevDiffValue = 30;
    decode(scanWith({2, c.temperature, 0, 0}));  // channel 1 calibrates to 2
    EXPECT_EQ(decodedScan().ScanChannels, 6);
    EXPECT_EQ(raw(c.compensated), c.expectCompensated);
    EXPECT_EQ(cal(c.compensated), c.expectCompensated);
    EXPECT_EQ(raw(c.differential), c.expectDifferential);
    EXPECT_EQ(decodedScan().PrevDiffValue, c.prevAfter);
}

INSTANTIATE_TEST_SUITE_P(Cases, TemperatureTest,
                         ::testing::Values(
                             // 2 x 1000 x 1.02^10, 0.98^10, 1.02^75 (140 taken as 100 degrees).
                             TemperatureCase{"K286", 4, 5, "Deg C", 35, true, 1, 2438, 5000, 35},
                             TemperatureCase{"K286", 4, 5, "Deg C", 15, true, 0, 1634, 0, 15},
                             TemperatureCase{"K289", 5, 6, "Deg C", 140, true, 1, 8832, 110000,
                                             140},
                             TemperatureCase{"K289", 5, 6, "Deg C", 25, true, 1, 2000, -5000, 25},
                             TemperatureCase{"K293", 3, 4, "Deg F", 95, true, 1, 2438, 65000, 95},
                             TemperatureCase{"K293", 3, 4, "Deg C", 35, false, 1, 0, 0, 30}),
                         testing_support::NamedByTool());

// Replies to a single-scan command have their own layout and decoder. The 12-bit rule differs from
// that of data scans: here 4095 is taken off words from 2048 up, so 0xFFF gives 0 and not -1, and
// the two conversions must not be merged. 2048 becomes -2047, which x 0.0485 and without its sign
// is 99.
TEST_F(ScanDecoderTest, SingleScanReplies) {
    struct Case {
        BoxModel model;
        quint16 voltage, current;
        int status;
        float volts, milliamps;
    } cases[] = {
        {BoxModel::Vek2Plus, 0, 45, 0x83, 0, 45},
        {BoxModel::Vek4, 1000, 30, 0x91, 48, 16},
        // 2048 and above less 4095: FFF is 0, 2048 is -2047.
        {BoxModel::Vek4, 2048, 0xFFF, 0x91, 99, 0},
    };
    for (const Case& c : cases) {
        useBox(c.model);
        // Preset so that the status check proves the call wrote it. The Vek4 rows expect 0x91
        // although the scan was given 0x83.
        linkState().VekLastStatus = -1;
        DataScan scan = scanWith({7});
        scan.voltage = c.voltage;
        scan.current = c.current;
        scan.status = 0x83;
        const QByteArray reply = veksim::singleScanReply(c.model, scan);
        // The Vek2Plus reply carries a length byte; the Vek4 reply is nine bytes without one.
        OneBasedBuffer<qint32> bytes(50);
        const int skip = c.model == BoxModel::Vek2Plus ? 1 : 0;
        // Either way the first byte after any length byte goes into element 1: for a Vek2Plus
        // reply[1], for a Vek4 reply[0].
        for (int k = skip; k < reply.size(); ++k) bytes(k + 1 - skip) = quint8(reply[k]);
        GetUcmdValues(int(reply.size()) - skip, bytes);
        EXPECT_EQ(linkState().VekLastStatus, c.status);
        EXPECT_EQ(decodedScan().ToolVoltage, c.volts);
        EXPECT_EQ(decodedScan().ToolCurrent, c.milliamps);
    }
}

// The counts come in frame order without factors or calibration: depth, time step, channels,
// status, current, and for a Vek4 also voltage and auxiliary word. K305 and K327 channels are
// signed, so 65535 is -1 and 40000 is -25536, while GAMMA keeps 65535. The Vek4's current and
// voltage have 4095 taken off: 0xFFF gives 0 and 2048 gives -2047.
TEST_F(ScanDecoderTest, RawCountsOfEveryField) {
    struct Case {
        BoxModel model;
        const char* tool;
        std::vector<quint16> channels;
        std::vector<qint32> counts;
    } cases[] = {
        {BoxModel::Vek2Plus, "K305 Deviation SN-1", {65535, 5}, {-2, 5000, -1, 5, 0x83, 45}},
        {BoxModel::Vek2Plus, "GAMMA", {65535}, {-2, 5000, 65535, 0x83, 45}},
        {BoxModel::Vek4, "K327 ELK", {40000}, {-2, 5000, 40000 - 65536, 0x83, 0, -2047, 2}},
    };
    for (const Case& c : cases) {
        useBox(c.model);
        equipmentState().CurrentTool = c.tool;
        DataScan scan = scanWith(c.channels);
        scan.depthCount = -2;
        scan.status = 0x83;
        scan.current = c.model == BoxModel::Vek2Plus ? 45 : 0xFFF;
        scan.voltage = 2048;
        scan.aux = 2;
        const QByteArray frame = veksim::dataScanFrame(c.model, scan);
        // Starts at a value no scan can give, so the check fails if the call leaves the count
        // unset.
        int count = -1;
        Vek_GetRawDataScan(int(frame.size()) - 1, scanBytes(frame), count);
        ASSERT_EQ(count, int(c.counts.size())) << c.tool;
        for (int i = 1; i <= count; ++i)
            EXPECT_EQ(decodedScan().ScanCounts(i), c.counts[size_t(i - 1)])
                << c.tool << " entry " << i;
    }
    int count = -1;
    // An empty scan still sets the count, to 0, so a caller may loop up to it without a check of
    // its own.
    Vek_GetRawDataScan(0, OneBasedBuffer<qint32>(50), count);
    EXPECT_EQ(count, 0);
}

// A Vek4 scan of 16 channels asks for 2 + 16 + 4 = 22 entries, and the count comes back as 20.
TEST_F(ScanDecoderTest, RawCountsOfAToolWithManyChannelsStopAtTheLastEntry) {
    DataScan scan = scanWith(std::vector<quint16>(16, 9));
    const QByteArray frame = veksim::dataScanFrame(BoxModel::Vek4, scan);
    OneBased<float, DecodedScan::MaxChannels> before;
    // A pattern that decoding would not leave, so that a write running on past the counts into
    // these values would show.
    before.v.fill(123);
    decodedScan().ScanCalibrated = before;
    int count = -1;
    const int N = int(frame.size()) - 1;
    EXPECT_EQ(faultNumberOf([&] { Vek_GetRawDataScan(N, scanBytes(frame), count); }), 0);
    EXPECT_EQ(count, 20);
    // The entries that do not fit go nowhere: the decoded values are left as they were.
    EXPECT_EQ(decodedScan().ScanCalibrated, before);
    EXPECT_EQ(decodedScan().ScanChannels, 16);
    // Depth and time step take entries 1 and 2, so channel 16 is entry 18.
    EXPECT_EQ(decodedScan().ScanCounts(18), 9);
    EXPECT_EQ(decodedScan().ScanCounts(19), 0x91);  // the status; current and the rest do not fit
}

// 0x91 is 1001 0001 in binary, so bits 1, 5 and 8 are set, counted from the lowest. The text runs
// the same way, with a blank after each digit, the last included.
TEST_F(ScanDecoderTest, StatusBitsLowestFirst) {
    // Old text has to be replaced, not added to.
    QString text = "old";
    OneBased<qint16, 8> bits;
    SplitStatusBits(0x91, text, bits);
    EXPECT_EQ(text, "1 0 0 0 1 0 0 1 ");
    EXPECT_EQ(bits(1), 1);
    EXPECT_EQ(bits(2), 0);
    EXPECT_EQ(bits(5), 1);
    EXPECT_EQ(bits(8), 1);
}

}  // namespace
