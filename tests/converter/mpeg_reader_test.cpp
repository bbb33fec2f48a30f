// MpegReader: stream facts, random access, refusals, damaged streams and the colour output.
#include "converter/mpeg_reader.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "converter/mpeg_color.h"
#include "mpeg_test_support.h"

namespace vodrel {
namespace {

using mpegtest::FfmpegDecode;
using mpegtest::MakeClip;
using mpegtest::Psnr;
using mpegtest::ReadFileBytes;
using mpegtest::WriteFileBytes;

// The directory is relative to the working directory. The result of mkdir is ignored because the
// directory already exists after the first call; if it cannot be made, writing the fixture fails
// instead.
std::string Fixture(const std::string& name) {
    mkdir("mpeg_fixtures", 0755);
    return "mpeg_fixtures/" + name;
}

// A clip with B pictures, made once per name.
std::string IpbClip(const std::string& name, const std::string& format, std::vector<std::string> extra = {},
                    int frames = 30) {
    const std::string path = Fixture(name);
    std::vector<std::string> codec = {"-bf", "2", "-g", "12", "-q:v", "4"};
    codec.insert(codec.end(), extra.begin(), extra.end());
    EXPECT_TRUE(MakeClip(path, "testsrc2=size=176x144:rate=25", frames, codec, format));
    return path;
}

// Each call starts with a fresh FrameBuffer, so no pixels of an earlier read can pass for this
// one. A failed read gives an empty vector; callers that must tell why pass result.
std::vector<uint8_t> ReadPixels(MpegReader& reader, int index, int* result = nullptr) {
    FrameBuffer frame;
    const int r = reader.ReadFrame(&frame, index, 0);
    if (result) *result = r;
    return r == 0 ? frame.pixels : std::vector<uint8_t>();
}

// Returns the ascending offsets of the first zero byte of each 00 00 01 last. Byte last is then at
// offset + 3 and the payload starts at offset + 4. Input shorter than four bytes gives an empty
// list. The scan does not know packets, so in a system stream it misses codes split by a packet
// header.
std::vector<size_t> FindCodes(const std::vector<uint8_t>& bytes, uint8_t last) {
    std::vector<size_t> at;
    for (size_t i = 0; i + 3 < bytes.size(); ++i)
        if (bytes[i] == 0 && bytes[i + 1] == 0 && bytes[i + 2] == 1 && bytes[i + 3] == last) at.push_back(i);
    return at;
}

// ---------------------------------------------------------------------------------------------------------
// Stream facts

struct FactsCase {
    int width, height;
    const char* rate;
    float framesPerSecond;
    // Bytes per row rounded up to a multiple of 4: 350 pixels take 1050 bytes and a stride of
    // 1052, while 352 pixels fill 1056 exactly.
    int stride;
};

void PrintTo(const FactsCase& c, std::ostream* os) { *os << c.width << " x " << c.height << " at " << c.rate; }

class MpegReaderFacts : public ::testing::TestWithParam<FactsCase> {};

TEST_P(MpegReaderFacts, SizesRateAndRowLayout) {
    const FactsCase& c = GetParam();
    // The width alone tells the fixtures apart, and the test names below as well, so each case
    // needs a width of its own.
    const std::string path = Fixture("facts_" + std::to_string(c.width) + ".mpg");
    const std::string source =
        "testsrc2=size=" + std::to_string(c.width) + "x" + std::to_string(c.height) + ":rate=" + c.rate;
    ASSERT_TRUE(MakeClip(path, source, 5, {"-bf", "0"}, "mpeg1video"));
    MpegReader reader;
    ASSERT_EQ(reader.Open(0, path), 0);
    int size[2] = {};
    ASSERT_EQ(reader.GetSize(size), 0);
    EXPECT_EQ(size[0], c.width);
    EXPECT_EQ(size[1], c.height);
    float rate = 0;
    ASSERT_EQ(reader.GetFrameRate(&rate), 0);
    EXPECT_FLOAT_EQ(rate, c.framesPerSecond);
    EXPECT_EQ(reader.GetFrameCount(), 5);
    EXPECT_EQ(reader.GetBitsPerPixel(), 24);
    // This size leaves out the row padding, unlike byteSize of a FrameBuffer: for 350 x 96 it is
    // 100800 here and 1052 * 96 = 100992 there.
    EXPECT_EQ(reader.GetFrameByteSize(), c.width * c.height * 3);
    std::string text;
    ASSERT_EQ(reader.GetVideoDescription(&text), 0);
    EXPECT_EQ(text, std::to_string(c.width) + " x " + std::to_string(c.height) + ", 24 Bits, 5 Frames");
    ASSERT_EQ(reader.GetAudioDescription(&text), 0);
    EXPECT_EQ(text, "No Details");
    double seconds = 0;
    ASSERT_EQ(reader.GetDuration(&seconds), 0);
    EXPECT_NEAR(seconds, 5 / double(c.framesPerSecond), 1e-6);
    // The right and bottom edges are inclusive: 351 and 239 for 352 x 240.
    EXPECT_EQ(reader.GetFrameRect().right, c.width - 1);
    EXPECT_EQ(reader.GetFrameRect().bottom, c.height - 1);

    FrameBuffer frame;
    ASSERT_EQ(reader.ReadFrame(&frame, 0, 0), 0);
    EXPECT_EQ(frame.index, 0);
    EXPECT_EQ(frame.bitsPerPixel, 24);
    EXPECT_EQ(frame.stride, c.stride);
    EXPECT_EQ(frame.byteSize, c.stride * c.height);
    EXPECT_EQ(reader.GetCurrentIndex(), 0);
    // The padding at the end of each row must be zero. Only the 350-pixel case has any, bytes 1050
    // and 1051; for the other widths the inner loop does not run.
    for (int row = 0; row < c.height; ++row)
        for (int pad = c.width * 3; pad < c.stride; ++pad)
            ASSERT_EQ(frame.pixels[size_t(row) * c.stride + pad], 0) << "row " << row;
}

INSTANTIATE_TEST_SUITE_P(Streams, MpegReaderFacts,
                         ::testing::Values(FactsCase{352, 240, "30000/1001", 30000.0f / 1001, 1056},
                                           FactsCase{350, 96, "24000/1001", 24000.0f / 1001, 1052},
                                           FactsCase{64, 48, "25", 25.0f, 192}),
                         [](const ::testing::TestParamInfo<FactsCase>& p) {
                             return "w" + std::to_string(p.param.width);
                         });

// ---------------------------------------------------------------------------------------------------------
// Random access

// Small packets make picture start codes straddle packet boundaries.
TEST(MpegReaderAccess, StraddlingStartCodesDecodeAsFfmpegDoes) {
    const std::string path = IpbClip("straddle.mpg", "mpeg", {"-packetsize", "64"});
    MpegReader reader;
    ASSERT_EQ(reader.Open(0, path), 0);
    const std::vector<uint8_t> bytes = ReadFileBytes(path);
    int straddling = 0;
    for (const PictureIndexEntry& e : reader.Decoder()->Index()) {
        // fileOffset lies just behind the picture start code. If the four bytes before it are not
        // 00 00 01 00, a packet header came between the bytes of the code, and the picture counts
        // as straddling.
        ASSERT_GE(e.fileOffset, 4);
        const uint8_t* code = bytes.data() + e.fileOffset - 4;
        if (!(code[0] == 0 && code[1] == 0 && code[2] == 1 && code[3] == 0)) ++straddling;
    }
    // Without this check the test could pass on a clip that holds no split code at all.
    EXPECT_GT(straddling, 0) << "the fixture should split some picture start codes";
    const auto expected = FfmpegDecode(path, 176, 144);
    ASSERT_EQ(int(expected.size()), reader.GetFrameCount());
    // Decoder() gives read-only access, while DecodePlanes changes the state of the decoder.
    MpegDecoder& decoder = const_cast<MpegDecoder&>(*reader.Decoder());
    for (int n = reader.GetFrameCount() - 1; n >= 0; --n) {  // backward: every picture by its own offset
        MpegPlanes p;
        ASSERT_EQ(decoder.DecodePlanes(n, p), 0);
        // Two decoders may round their inverse DCT differently, so the planes are compared by PSNR
        // and not byte for byte. For 8-bit samples 50 dB is a root mean square error of about 0.8.
        EXPECT_GE(Psnr(p.y, p.codedWidth, expected[n].y, 176, 144), 50.0) << "picture " << n;
        EXPECT_GE(Psnr(p.cb, p.codedWidth / 2, expected[n].cb, 88, 72), 50.0) << "picture " << n;
    }
}

TEST(MpegReaderAccess, RandomOrderGivesTheFramesOfSequentialOrder) {
    for (const char* format : {"mpeg1video", "mpeg"}) {
        SCOPED_TRACE(format);
        const std::string path = IpbClip(std::string("access_") + format + ".mpg", format, {}, 40);
        MpegReader sequential;
        ASSERT_EQ(sequential.Open(0, path), 0);
        std::vector<std::vector<uint8_t>> frames;
        // The forward pass is the yardstick for the other reader. Should a read fail here, its
        // entry is empty and only an equally failed read would match it.
        for (int n = 0; n < sequential.GetFrameCount(); ++n) frames.push_back(ReadPixels(sequential, n));

        MpegReader random;
        ASSERT_EQ(random.Open(0, path), 0);
        std::vector<int> order;
        for (int n = 0; n < random.GetFrameCount(); ++n) order.push_back(n);
        // The fixed seed keeps the orders the same from run to run. One reader serves all three
        // rounds, so each read starts from whatever references the previous one left behind.
        std::mt19937 rng(12);
        for (int round = 0; round < 3; ++round) {
            std::shuffle(order.begin(), order.end(), rng);
            for (int n : order) ASSERT_EQ(ReadPixels(random, n), frames[n]) << "frame " << n;
        }
        for (int n = random.GetFrameCount() - 1; n >= 0; --n) ASSERT_EQ(ReadPixels(random, n), frames[n]);
    }
}

// A second Open of the same file in the process takes the index kept from the first; a file rewritten under
// the same path is indexed anew.
TEST(MpegReaderAccess, SecondOpenUsesTheKeptIndexUntilTheFileChanges) {
    const std::string path = IpbClip("cached.mpg", "mpeg", {}, 20);
    MpegReader first, second;
    ASSERT_EQ(first.Open(0, path), 0);
    ASSERT_EQ(second.Open(0, path), 0);
    // Comparing addresses, not contents, proves that the second reader shares the index and did
    // not build an equal one.
    EXPECT_EQ(&first.Decoder()->Index(), &second.Decoder()->Index());
    EXPECT_EQ(ReadPixels(second, 13), ReadPixels(first, 13));
    // Overwrites the file while the first two readers are still open. Their index therefore stays
    // alive, and the differing address checked below cannot be a reused one.
    IpbClip("cached.mpg", "mpeg", {}, 14);
    MpegReader third;
    ASSERT_EQ(third.Open(0, path), 0);
    EXPECT_EQ(third.GetFrameCount(), 14);
    EXPECT_NE(&third.Decoder()->Index(), &first.Decoder()->Index());
}

// Coded order I0 P3 B1 B2 P6 B4 B5: display order I0 B1 B2 P3 B4 B5 P6; a jump back from 6 to 1 decodes
// I0 and P3 again, then B1.
TEST(MpegReaderAccess, JumpBackDecodesTheReferencesFromTheLastIPicture) {
    const std::string path = IpbClip("jump.mpg", "mpeg1video");
    MpegReader reader;
    ASSERT_EQ(reader.Open(0, path), 0);
    const PictureIndex& index = reader.Decoder()->Index();
    const int types[7] = {kIndexI, kIndexB, kIndexB, kIndexP, kIndexB, kIndexB, kIndexP};
    // The index is in display order, and forwardRef, backwardRef and lastI are display numbers
    // too, not positions in the coded order.
    for (int n = 0; n < 7; ++n) EXPECT_EQ(index[n].type, types[n]) << n;
    EXPECT_EQ(index[1].forwardRef, 0);
    EXPECT_EQ(index[1].backwardRef, 3);
    EXPECT_EQ(index[6].forwardRef, 3);
    EXPECT_EQ(index[6].lastI, 0);
    for (int n = 0; n <= 6; ++n) ASSERT_EQ(ReadPixels(reader, n).empty(), false);
    // Seven frames cost seven decodes: picture 3 is decoded early, for picture 1, and must be kept
    // until it is shown itself.
    EXPECT_EQ(reader.Decoder()->PicturesDecoded(), 7);
    ReadPixels(reader, 1);
    EXPECT_EQ(reader.Decoder()->PicturesDecoded(), 10);
}

// A stream cut at its second GOP starts with B pictures whose forward reference is missing, and one made
// of B pictures alone has no reference at all: they predict from black, the same way in any order, and
// every later picture is the one of the uncut stream.
TEST(MpegReaderAccess, PicturesWithoutTheirReferencesPredictFromBlack) {
    const std::string whole = IpbClip("opengop.mpg", "mpeg1video", {}, 36);
    const std::vector<uint8_t> bytes = ReadFileBytes(whole);
    // The encoder repeats the sequence header, so a cut at the second one leaves a stream that can
    // be opened by itself.
    const std::vector<size_t> sequences = FindCodes(bytes, 0xB3);
    ASSERT_GE(sequences.size(), 2u);
    const std::string cut = Fixture("opengop_cut.mpg");
    WriteFileBytes(cut, std::vector<uint8_t>(bytes.begin() + sequences[1], bytes.end()));

    MpegReader original, reader;
    ASSERT_EQ(original.Open(0, whole), 0);
    ASSERT_EQ(reader.Open(0, cut), 0);
    const PictureIndex& index = reader.Decoder()->Index();
    ASSERT_EQ(index[0].type, kIndexB);
    // -1 marks a reference that the stream does not hold.
    EXPECT_EQ(index[0].forwardRef, -1);
    // Only the front was cut off, so the two streams agree from the end: frame n of the cut one is
    // frame n + offset of the whole one.
    const int offset = original.GetFrameCount() - reader.GetFrameCount();
    int leading = 0;
    while (index[leading].type == kIndexB) ++leading;
    std::vector<std::vector<uint8_t>> frames;
    for (int n = 0; n < reader.GetFrameCount(); ++n) {
        int result = -1;
        frames.push_back(ReadPixels(reader, n, &result));
        ASSERT_EQ(result, 0) << "frame " << n;
        // The leading B pictures lack a reference that the whole stream has, so they cannot be
        // expected to match it. They are only checked for success here and for repeatability in
        // the backward pass below.
        if (n >= leading) {
            ASSERT_EQ(frames[n], ReadPixels(original, n + offset)) << "frame " << n;
        }
    }
    for (int n = reader.GetFrameCount() - 1; n >= 0; --n) ASSERT_EQ(ReadPixels(reader, n), frames[n]);

    // The sequence and GOP headers of the cut stream followed by one of its leading B pictures alone.
    const std::vector<size_t> pictures = FindCodes(bytes, 0x00);
    const auto iPicture = std::upper_bound(pictures.begin(), pictures.end(), sequences[1]);
    ASSERT_NE(iPicture, pictures.end());
    const auto bPicture = iPicture + 1;  // coded order: I, then the B pictures before it
    ASSERT_NE(bPicture + 1, pictures.end());
    // The type follows the 10 bits of temporal_reference, so it sits in bits 5 to 3 of the second
    // byte after the start code. 3 is a B picture, 2 a P picture.
    ASSERT_EQ((bytes[*bPicture + 5] >> 3) & 7, 3) << "picture_coding_type";
    std::vector<uint8_t> bOnly(bytes.begin() + sequences[1], bytes.begin() + *iPicture);
    bOnly.insert(bOnly.end(), bytes.begin() + *bPicture, bytes.begin() + *(bPicture + 1));
    const std::string bPath = Fixture("bonly.mpg");
    WriteFileBytes(bPath, bOnly);
    MpegReader bReader;
    ASSERT_EQ(bReader.Open(0, bPath), 0);
    ASSERT_EQ(bReader.GetFrameCount(), 1);
    EXPECT_EQ(bReader.Decoder()->Index()[0].backwardRef, -1);
    int result = -1;
    const std::vector<uint8_t> b = ReadPixels(bReader, 0, &result);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(ReadPixels(bReader, 0), b);
}

// ---------------------------------------------------------------------------------------------------------
// Refused files

struct RefusalCase {
    // Serves as the selector in MakeRefusedFile, as part of the file name and as the test name, so
    // it may hold only letters, digits and underscores.
    const char* name;
    int expected;
};

// Makes the file of a refusal case; returns its path ("" for the empty path).
std::string MakeRefusedFile(const std::string& name) {
    const std::string path = Fixture("refused_" + name + ".mpg");
    auto clip = [&](const char* codec, const char* format) {
        EXPECT_TRUE(MakeClip(path, "testsrc2=size=64x48:rate=25", 5, {"-c:v", codec}, format));
    };
    if (name == "empty_path") return "";
    // Nothing here creates this file, so opening it has to fail.
    if (name == "missing") return Fixture("no_such_file.mpg");
    if (name == "transport_stream") clip("mpeg1video", "mpegts");
    if (name == "mpeg2_video") clip("mpeg2video", "mpeg2video");
    if (name == "mpeg2_program_stream") clip("mpeg2video", "vob");
    // The video itself is MPEG-1, but the vob format wraps it in MPEG-2 packs, so the refusal must
    // come from the container.
    if (name == "mpeg1_in_mpeg2_pack") clip("mpeg1video", "vob");
    if (name == "text") WriteFileBytes(path, {'h', 'e', 'l', 'l', 'o', '\n'});
    if (name == "empty_file") WriteFileBytes(path, {});
    if (name == "zero_width" || name == "no_sequence_header") {
        clip("mpeg1video", "mpeg1video");
        std::vector<uint8_t> bytes = ReadFileBytes(path);
        // Every sequence header is changed, because an encoder repeats them and an intact later
        // one would still describe the picture size.
        for (size_t at : FindCodes(bytes, 0xB3)) {
            if (name == "zero_width") {
                bytes[at + 4] = 0;  // horizontal_size: 12 bits
                // The width fills the byte before and the upper half of this one. The lower half
                // belongs to the height and is kept, so only the width becomes zero.
                bytes[at + 5] &= 0x0F;
            } else {
                // Changing the last byte of the start code hides the header while the rest of the
                // stream keeps its length and place.
                bytes[at + 3] = 0xB2;  // now user data
            }
        }
        WriteFileBytes(path, bytes);
    }
    return path;
}

void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.name; }

class MpegReaderRefusals : public ::testing::TestWithParam<RefusalCase> {};

// A refused file must leave no half-open state: besides the code from Open, the decoder has to be
// null and later calls must report kReaderNotOpen.
TEST_P(MpegReaderRefusals, OpenFailsWithItsCodeAndTheReaderStaysClosed) {
    const std::string path = MakeRefusedFile(GetParam().name);
    MpegReader reader;
    EXPECT_EQ(reader.Open(0, path), GetParam().expected);
    EXPECT_FALSE(reader.IsOpened());
    EXPECT_EQ(reader.Decoder(), nullptr);
    FrameBuffer frame;
    EXPECT_EQ(reader.ReadFrame(&frame, 0, 0), kReaderNotOpen);
    int size[2];
    EXPECT_EQ(reader.GetSize(size), kReaderNotOpen);
}

// The codes tell the reasons apart: a missing file differs from one that is not MPEG, and a
// transport stream is expected to give kReaderUnsupportedDepth, not kReaderNotMpeg.
INSTANTIATE_TEST_SUITE_P(Files, MpegReaderRefusals,
                         ::testing::Values(RefusalCase{"empty_path", kReaderNoPath},
                                           RefusalCase{"missing", kReaderMpegOpenFailed},
                                           RefusalCase{"transport_stream", kReaderUnsupportedDepth},
                                           RefusalCase{"mpeg2_video", kReaderMpeg2Refused},
                                           RefusalCase{"mpeg2_program_stream", kReaderMpeg2Refused},
                                           RefusalCase{"mpeg1_in_mpeg2_pack", kReaderMpeg2Refused},
                                           RefusalCase{"text", kReaderNotMpeg},
                                           RefusalCase{"empty_file", kReaderNotMpeg},
                                           RefusalCase{"zero_width", kReaderNotMpeg},
                                           RefusalCase{"no_sequence_header", kReaderNotMpeg}),
                         [](const ::testing::TestParamInfo<RefusalCase>& p) { return p.param.name; });

TEST(MpegReaderRefusals, FramesOutsideTheIndexAreOutOfRange) {
    MpegReader reader;
    ASSERT_EQ(reader.Open(0, IpbClip("range.mpg", "mpeg1video", {}, 10)), 0);
    FrameBuffer frame;
    // Ten frames make 0..9 the valid indexes, so these two calls test just outside both ends. The
    // reads after them show that a refused index leaves the reader usable.
    EXPECT_EQ(reader.ReadFrame(&frame, -1, 0), kReaderIndexOutOfRange);
    EXPECT_EQ(reader.ReadFrame(&frame, 10, 0), kReaderIndexOutOfRange);
    EXPECT_EQ(reader.ReadFrame(&frame, 9, 0), 0);
    EXPECT_EQ(reader.GetCurrentIndex(), 9);
}

// ---------------------------------------------------------------------------------------------------------
// Damaged streams: every call ends with a result code (AddressSanitizer runs these too)

// Opens `path` and reads every frame forward, backward and in a shuffled order; every result must be 0
// or a reader code. Returns the frames of the forward pass (empty for frames that failed).
std::vector<std::vector<uint8_t>> ReadEverything(const std::string& path, int* openResult = nullptr) {
    MpegReader reader;
    const int opened = reader.Open(0, path);
    if (openResult) *openResult = opened;
    std::vector<std::vector<uint8_t>> frames;
    if (opened != 0) {
        // A failed Open must give a negative code, and the empty list returned then looks the same
        // as that of a stream without frames. Callers that need to tell them apart pass
        // openResult.
        EXPECT_LT(opened, 0);
        return frames;
    }
    const int count = reader.GetFrameCount();
    std::vector<int> order;
    for (int n = 0; n < count; ++n) order.push_back(n);
    for (int n = count - 1; n >= 0; --n) order.push_back(n);
    std::mt19937 rng(5);
    // The first count entries of order are the forward pass, so this copies each index once before
    // shuffling. With three frames the reads are 0 1 2, then 2 1 0, then some order of the three.
    std::vector<int> shuffled(order.begin(), order.begin() + count);
    std::shuffle(shuffled.begin(), shuffled.end(), rng);
    order.insert(order.end(), shuffled.begin(), shuffled.end());
    for (size_t k = 0; k < order.size(); ++k) {
        int result = 0;
        std::vector<uint8_t> pixels = ReadPixels(reader, order[k], &result);
        EXPECT_TRUE(result == 0 || result == kReaderFrameUnavailable) << "frame " << order[k] << ": " << result;
        // Only the first count reads are the forward pass, so frames[n] belongs to frame n. A
        // failed frame still adds an empty entry, which keeps the numbering intact.
        if (k < size_t(count)) frames.push_back(std::move(pixels));
    }
    return frames;
}

// Encoders end streams without a sequence end code and pad them to whole blocks.
TEST(MpegReaderDamage, PhysicalEndOfFileEndsTheStream) {
    for (const char* format : {"mpeg1video", "mpeg"}) {
        SCOPED_TRACE(format);
        const std::string path = IpbClip(std::string("padded_") + format + ".mpg", format, {}, 20);
        std::vector<uint8_t> bytes = ReadFileBytes(path);
        // ffmpeg writes elementary streams without a sequence end code already; take away the end code
        // of the system stream.
        const std::vector<size_t> ends = FindCodes(bytes, 0xB9);
        // The program end code is removed only if it is the last four bytes; the same pattern
        // further inside the file is left alone.
        if (!ends.empty() && ends.back() + 4 == bytes.size()) bytes.resize(ends.back());
        // With no sequence end code anywhere, the end of the file is the only thing that can
        // finish the last picture.
        ASSERT_TRUE(FindCodes(bytes, 0xB7).empty());
        // Fills up with zeros to the next multiple of 2048 and adds at least one byte: 5000 bytes
        // become 6144, and 4096 become 6144 too.
        bytes.resize((bytes.size() / 2048 + 1) * 2048, 0);
        const std::string padded = Fixture(std::string("padded_") + format + "_cut.mpg");
        WriteFileBytes(padded, bytes);
        const auto original = ReadEverything(path);
        int opened = -1;
        const auto frames = ReadEverything(padded, &opened);
        ASSERT_EQ(opened, 0);
        // Neither the padding nor the missing end code may add a frame or drop the last one.
        ASSERT_EQ(frames.size(), original.size());
        for (size_t n = 0; n < frames.size(); ++n) EXPECT_EQ(frames[n], original[n]) << "frame " << n;
    }
}

TEST(MpegReaderDamage, TruncatedStreamsEndWithResultCodes) {
    for (const char* format : {"mpeg1video", "mpeg"}) {
        SCOPED_TRACE(format);
        const std::vector<uint8_t> bytes = ReadFileBytes(IpbClip(std::string("trunc_") + format + ".mpg", format));
        // The cuts range from a scrap of the first bytes, 50 of 100000 for instance, through the
        // middle of the stream to just short of its end.
        for (double part : {0.0005, 0.01, 0.13, 0.5, 0.77, 0.999}) {
            const std::string cut = Fixture(std::string("trunc_") + format + "_cut.mpg");
            WriteFileBytes(cut, std::vector<uint8_t>(bytes.begin(), bytes.begin() + size_t(bytes.size() * part)));
            SCOPED_TRACE(part);
            // Open may succeed or fail on such a file, so its result is not asked for.
            // ReadEverything itself checks that every code is one that is allowed.
            ReadEverything(cut);
        }
    }
}

TEST(MpegReaderDamage, BitFlippedStreamsEndWithResultCodes) {
    for (const char* format : {"mpeg1video", "mpeg"}) {
        SCOPED_TRACE(format);
        const std::vector<uint8_t> bytes = ReadFileBytes(IpbClip(std::string("flip_") + format + ".mpg", format));
        // One generator runs through all variants of a format, so each gets different flips, yet
        // every run of the test repeats the same damage.
        std::mt19937 rng(2024);
        for (int variant = 0; variant < 24; ++variant) {
            std::vector<uint8_t> damaged = bytes;
            // The first twelve variants get 4 flips, which leave most of the stream readable; the
            // other twelve get 60.
            const int flips = variant < 12 ? 4 : 60;
            for (int k = 0; k < flips; ++k) damaged[rng() % damaged.size()] ^= uint8_t(1u << (rng() % 8));
            const std::string path = Fixture(std::string("flip_") + format + "_damaged.mpg");
            WriteFileBytes(path, damaged);
            SCOPED_TRACE(variant);
            ReadEverything(path);
        }
    }
}

TEST(MpegReaderDamage, MalformedHeadersAndSlices) {
    const std::string path = IpbClip("malformed.mpg", "mpeg1video", {}, 12);
    const std::vector<uint8_t> bytes = ReadFileBytes(path);
    const std::vector<size_t> pictures = FindCodes(bytes, 0x00);
    const std::vector<size_t> slices = FindCodes(bytes, 0x01);
    ASSERT_GE(pictures.size(), 2u);
    ASSERT_FALSE(slices.empty());

    // forward_f_code 0 in the first P picture (coded second, display index 3): that frame cannot be
    // decoded and is told lost with the B pictures predicted from it; the I picture before them is shown
    // in their place.
    std::vector<uint8_t> fCodeZero = bytes;
    // Confirms that the second coded picture is a P picture. A B picture there would carry more
    // header fields, and the frame numbers expected below would not hold.
    ASSERT_EQ((fCodeZero[pictures[1] + 5] >> 3) & 7, 2) << "picture_coding_type";
    // After temporal_reference (10 bits), the type (3), vbv_delay (16) and the full-pel flag (1),
    // forward_f_code takes bits 30 to 32 of the header. Those are the low two bits of this byte
    // and the top bit of the next; both masks leave all other bits alone.
    fCodeZero[pictures[1] + 7] &= 0xFC;
    fCodeZero[pictures[1] + 8] &= 0x7F;
    const std::string fPath = Fixture("malformed_fcode.mpg");
    WriteFileBytes(fPath, fCodeZero);
    MpegReader reader;
    ASSERT_EQ(reader.Open(0, fPath), 0);
    FrameBuffer frame;
    EXPECT_EQ(reader.ReadFrame(&frame, 0, 0), 0);
    EXPECT_FALSE(reader.GetLastFrameLoss().lost);
    // A lost frame is no failed call as long as an earlier picture can be shown. The read returns
    // 0, and the caller learns of the substitution from GetLastFrameLoss and from frame.index,
    // which names the picture shown.
    EXPECT_EQ(reader.ReadFrame(&frame, 3, 0), 0);
    EXPECT_TRUE(reader.GetLastFrameLoss().lost);
    // The loss starts at 1 and not at 3, because pictures 1 and 2 take picture 3 as their backward
    // reference.
    EXPECT_EQ(reader.GetLastFrameLoss().first, 1);
    EXPECT_EQ(reader.GetLastFrameLoss().shown, 0);
    EXPECT_EQ(frame.index, 0);
    ReadEverything(fPath);

    // Slices placed below the picture and slices with quantiser_scale 0: the pictures that hold one cannot
    // be read whole and are told lost, as runs around them, with the picture before a run (if any) in
    // their place.
    std::vector<uint8_t> slicesOut = bytes;
    // The last byte of a slice start code is its macroblock row, counted from 1. 0xAF is row 175,
    // while 144 lines have only 9 rows.
    for (size_t k = 0; k < slices.size(); k += 3) slicesOut[slices[k] + 3] = 0xAF;
    // quantiser_scale is the top five bits after the start code, so the mask makes it 0, a value
    // the standard forbids. With k starting at 0 above and at 1 here, every third slice in the
    // list stays intact.
    for (size_t k = 1; k < slices.size(); k += 3) slicesOut[slices[k] + 4] &= 0x07;
    const std::string sPath = Fixture("malformed_slices.mpg");
    WriteFileBytes(sPath, slicesOut);
    int opened = -1;
    ReadEverything(sPath, &opened);
    EXPECT_EQ(opened, 0);
    MpegReader sliceReader;
    ASSERT_EQ(sliceReader.Open(0, sPath), 0);
    int lost = 0;
    for (int n = 0; n < sliceReader.GetFrameCount(); ++n) {
        const int result = sliceReader.ReadFrame(&frame, n, 0);
        const FrameReader::FrameLoss& loss = sliceReader.GetLastFrameLoss();
        if (!loss.lost) {
            EXPECT_EQ(result, 0) << n;
            continue;
        }
        ++lost;
        EXPECT_TRUE(loss.first <= n && n <= loss.last) << n;
        // A run that starts at frame 0 has no earlier picture to show, so the read fails and shown
        // is -1. Any other run returns 0 with the frame just before it.
        EXPECT_EQ(result, loss.first == 0 ? kReaderFrameUnavailable : 0) << n;
        EXPECT_EQ(loss.shown, loss.first - 1) << n;
    }
    // Two of every three listed slices are damaged, and the loss also spreads to pictures
    // predicted from the damaged ones. The bound makes sure that the damage is really noticed.
    EXPECT_GT(lost, sliceReader.GetFrameCount() / 2);
}

// A system stream whose pictures lie beyond 4 GiB: padding packets fill a sparse file in front of it.
TEST(MpegReaderLargeFile, PicturesBeyondFourGibibytes) {
    const std::string small = IpbClip("large_source.mpg", "mpeg", {}, 12);
    const std::vector<uint8_t> bytes = ReadFileBytes(small);
    const std::string path = Fixture("large.mpg");
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::write(fd, bytes.data(), 12), 12);  // the first pack header
    // A padding packet header: the start code 00 00 01 BE and a 16-bit length of 0xFFFF, so each
    // packet spans 6 + 65535 = 65541 bytes.
    const uint8_t padding[6] = {0x00, 0x00, 0x01, 0xBE, 0xFF, 0xFF};
    off_t at = 12;
    // 2^32 / 65541 is 65531 when rounded down. The two extra packets carry the end of the padding
    // past 4 GiB, so every picture lies beyond what 32 bits can address.
    const int64_t packets = (INT64_C(1) << 32) / (6 + 0xFFFF) + 2;
    for (int64_t k = 0; k < packets; ++k) {
        // Only the six header bytes are written, so the file takes little disk space. The write
        // position passes 2^32, which needs a 64-bit off_t.
        ASSERT_EQ(::pwrite(fd, padding, 6, at), 6);
        at += 6 + 0xFFFF;  // the padding bytes stay a hole of the sparse file
    }
    // The whole small stream follows the padding, its own pack header included, so its frames can
    // be compared one by one with the original.
    ASSERT_EQ(::pwrite(fd, bytes.data(), bytes.size(), at), ssize_t(bytes.size()));
    ::close(fd);

    MpegReader reader;
    ASSERT_EQ(reader.Open(0, path), 0);
    ASSERT_EQ(reader.GetFrameCount(), 12);
    EXPECT_GT(reader.Decoder()->Index().front().fileOffset, INT64_C(1) << 32);
    MpegReader original;
    ASSERT_EQ(original.Open(0, small), 0);
    // Starts at the last frame, jumps back to the first and moves around the middle, so seeking
    // with large offsets is tested in both directions.
    for (int n : {11, 0, 5, 4, 7}) EXPECT_EQ(ReadPixels(reader, n), ReadPixels(original, n)) << "frame " << n;
    // Removed at once, unlike the other fixtures, because its nominal size is over 4 GiB.
    std::remove(path.c_str());
}

// ---------------------------------------------------------------------------------------------------------
// Colour output

// Step 0 -> 200 between samples 3 and 4 of an 8-sample line; values worked out by hand from the taps.
TEST(MpegColour, UpsamplingTapsOnAStep) {
    // One column of 8 samples becomes 16 rows. The same step is used for the horizontal filter
    // below, whose taps differ, so the two expected lists are not interchangeable.
    const uint8_t column[8] = {0, 0, 0, 0, 200, 200, 200, 200};
    uint8_t rows[16];
    UpsampleChromaVertical(column, 1, 8, rows);
    // e.g. row 3: (3*200 + 128) >> 8 = 2; row 7: (3*200 - 16*200 + 67*200 + 128) >> 8 = 42;
    // row 8: (227*200 - 32*200 + 7*200 + 128) >> 8 = 158; row 10: (67*200 + 227*200 - 32*200 + 7*200 + 128) >> 8
    // = 210; rows 6 and 5 are negative sums, clipped to 0; the last rows see the edge sample repeated.
    const uint8_t vertical[16] = {0, 0, 0, 2, 5, 0, 0, 42, 158, 220, 210, 195, 198, 200, 200, 200};
    EXPECT_EQ(std::vector<uint8_t>(rows, rows + 16), std::vector<uint8_t>(vertical, vertical + 16));
    uint8_t cols[16];
    UpsampleChromaHorizontal(column, 8, 1, cols);
    // e.g. column 4: (11*200 + 128) >> 8 = 9; 7: (5*200 - 21*200 + 70*200 + 128) >> 8 = 42;
    // 8: (228*200 - 37*200 + 11*200 + 128) >> 8 = 158; 11: (1000 - 4200 + 14000 + 45600 - 7400 + 128) >> 8 = 191.
    const uint8_t horizontal[16] = {0, 0, 0, 4, 9, 0, 0, 42, 158, 220, 213, 191, 196, 200, 200, 200};
    EXPECT_EQ(std::vector<uint8_t>(cols, cols + 16), std::vector<uint8_t>(horizontal, horizontal + 16));
    // A flat plane stays flat: the taps sum to 256.
    std::vector<uint8_t> flat(6 * 5, 77), up(6 * 10), full(12 * 10);
    // Doubles the height first, 6 x 5 to 6 x 10, then the width, to 12 x 10. Each pass gives (77 *
    // 256 + 128) >> 8 = 77, so neither rounding nor the repeated edge samples may shift a flat
    // plane.
    UpsampleChromaVertical(flat.data(), 6, 5, up.data());
    UpsampleChromaHorizontal(up.data(), 6, 10, full.data());
    for (uint8_t v : full) ASSERT_EQ(v, 77);
}

// The BT.601 conversion in floating point, to within one step of the fixed-point result.
void ExpectBt601(int y, int cb, int cr, const uint8_t bgr[3]) {
    // Stretches luma 16..235 to 0..255, with chroma centred on 128. For y 126, cb 128, cr 200, l
    // is 128.08, so blue is 128.08, green 128.08 - 58.53 = 69.55 and red 128.08 + 114.91 = 243.00.
    const double l = 1.164383 * (y - 16);
    const double b = l + 2.017232 * (cb - 128);
    const double g = l - 0.391762 * (cb - 128) - 0.812968 * (cr - 128);
    const double r = l + 1.596027 * (cr - 128);
    // Clipping comes before the comparison, because many of the tested triples leave the range: y
    // 16 with cb 16 gives a blue of about -226, expected as 0.
    auto clip = [](double v) { return std::min(255.0, std::max(0.0, v)); };
    EXPECT_NEAR(bgr[0], clip(b), 1.0) << y << " " << cb << " " << cr;
    EXPECT_NEAR(bgr[1], clip(g), 1.0) << y << " " << cb << " " << cr;
    EXPECT_NEAR(bgr[2], clip(r), 1.0) << y << " " << cb << " " << cr;
}

TEST(MpegColour, Bt601FixedPointConversion) {
    uint8_t bgr[3];
    // The ends of the luma range must be exactly black and white; the tolerance of one step
    // applies only to the mixed colours below.
    YCbCrToBgr(16, 128, 128, bgr);
    EXPECT_EQ(std::vector<int>(bgr, bgr + 3), std::vector<int>({0, 0, 0}));
    YCbCrToBgr(235, 128, 128, bgr);
    EXPECT_EQ(std::vector<int>(bgr, bgr + 3), std::vector<int>({255, 255, 255}));
    for (int y : {16, 50, 126, 200, 235})
        for (int cb : {16, 90, 128, 170, 240})
            for (int cr : {16, 100, 128, 200, 240}) {
                YCbCrToBgr(y, cb, cr, bgr);
                ExpectBt601(y, cb, cr, bgr);
            }
}

// A flat-colour clip: every pixel of every frame is the conversion of FFmpeg's decoded Y, Cb, Cr.
TEST(MpegColour, FlatColourStreams) {
    for (const char* colour : {"0x3050A0", "0xE0C020", "0x10F040"}) {
        SCOPED_TRACE(colour);
        const std::string path = Fixture(std::string("flat_") + colour + ".mpg");
        ASSERT_TRUE(MakeClip(path, std::string("color=c=") + colour + ":size=72x40:rate=25", 6,
                             {"-bf", "2", "-g", "4"}, "mpeg"));
        const auto expected = FfmpegDecode(path, 72, 40);
        ASSERT_EQ(expected.size(), 6u);
        // In a flat clip the first sample of each plane stands for all the others, so one
        // converted colour serves as the expected value for all six frames.
        const int y = expected[0].y[0], cb = expected[0].cb[0], cr = expected[0].cr[0];
        uint8_t bgr[3];
        YCbCrToBgr(y, cb, cr, bgr);
        // Checks the expected colour against the floating-point formula first; otherwise an error
        // in YCbCrToBgr would appear on both sides of the pixel comparison and go unnoticed.
        ExpectBt601(y, cb, cr, bgr);
        MpegReader reader;
        ASSERT_EQ(reader.Open(0, path), 0);
        for (int n = 0; n < 6; ++n) {
            FrameBuffer frame;
            ASSERT_EQ(reader.ReadFrame(&frame, n, 0), 0);
            // Neither 72 nor 40 is a multiple of 16, so the coded picture is larger than the one
            // shown. Comparing up to the last row and column also covers the edges, where chroma
            // upsampling runs out of neighbours.
            for (int row = 0; row < 40; ++row)
                for (int x = 0; x < 72; ++x)
                    ASSERT_EQ(0, std::memcmp(&frame.pixels[size_t(row) * frame.stride + 3 * x], bgr, 3))
                        << "frame " << n << " pixel " << x << "," << row;
        }
    }
}

}  // namespace
}  // namespace vodrel
