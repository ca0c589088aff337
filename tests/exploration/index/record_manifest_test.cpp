/*
 * Pins the checksum rule and the text format of the manifest that vouches for the record's files.
 * One test holds record_checksum to fixed values and shows that it notices changed and moved
 * bytes. The other sends sums_of through manifest_text and read_manifest and compares the result,
 * then feeds hand-written manifests to read_manifest and checks the state each one gets. Those
 * texts mostly come from one_file, which validates nothing, so a row can be malformed in one
 * chosen place.
 */
#include "exploration/index/record_manifest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace vd;

namespace {

// A manifest of one file of `size` bytes, each block's checksum written as `sum`.
std::string one_file(std::string_view head, std::string_view name, std::string_view size, std::string_view sums) {
    // `head` comes without its final CR LF, which is added here. `sums` is pasted as given, so a
    // row for several blocks writes the blanks between the checksums itself.
    return std::string(head) + "\r\n" + std::string(name) + "\t" + std::string(size) + "\t" + std::string(sums) + "\r\n";
}

}  // namespace

// The checksums are part of the files' format: an index written by one build is proven by another, on any
// machine. These values were computed apart (a transcription of the rule in another language) and must
// not move; a change of the rule is a change of index_version.
TEST(RecordManifest, ChecksumsAreTheFormatsOwn) {
    struct Row {
        const char* name;
        std::string bytes;
        std::uint64_t sum;
    };
    // The i / 256 term shifts each run of 256 bytes by one more, since i * 7 alone repeats every
    // 256: byte 0 is 0, byte 256 is 1.
    std::string block(record_block, '\0');
    for (std::size_t i = 0; i < block.size(); ++i) block[i] = static_cast<char>(i * 7 + i / 256);
    // The lengths cover the ways input can end: 0 bytes, 4 (under one 8-byte word), 29 (three
    // words and 5 bytes over) and exactly one block.
    const Row rows[] = {
        {"empty", "", 0x6245A04AE17D2D13ull},
        {"less than a word", "chat", 0x5C73CE3C7DA53B16ull},
        {"words and a tail", "<M f=chat l=chat_SM x=s >\t2\r\n", 0x7DC642F15F240770ull},
        {"a whole block", block, 0x1A590C380EFDB2A5ull},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(record_checksum(row.bytes), row.sum);
    }
    // A byte changed, or two words exchanged, changes the checksum.
    std::string changed = block;
    changed[record_block / 2] ^= 1;
    EXPECT_NE(record_checksum(changed), record_checksum(block));
    std::string swapped = block;
    // The two words must differ for the exchange to mean anything: byte 0 of the block is 0, byte
    // 64 is 448 modulo 256, that is 192.
    std::swap_ranges(swapped.begin(), swapped.begin() + 8, swapped.begin() + 64);
    EXPECT_NE(record_checksum(swapped), record_checksum(block));
}

// A manifest written is read back as it was, with the identity of its index; anything else is damaged, but
// a version this build does not read, which is said apart.
TEST(RecordManifest, ReadsWhatItWritesAndRefusesTheRest) {
    // Three bytes past a full block give a second, short block, so the round trip covers a file
    // with two checksums on its line.
    const std::string bytes(record_block + 3, 'x');
    const std::vector<RecordFileSums> written{sums_of("unit_record_tags.txt", "a\tb\r\n"), sums_of("unit_record.bin", bytes),
                                              sums_of("unit_record_places.bin", "")};
    ASSERT_EQ(written[1].blocks.size(), 2u);
    const RecordManifest read = read_manifest(manifest_text(written, 0xFEDCBA9876543210ull));
    ASSERT_EQ(read.state, RecordManifest::State::sound);
    EXPECT_EQ(read.identity, 0xFEDCBA9876543210ull);
    // Fatal on a mismatch, because the loop below indexes read.files up to 2.
    ASSERT_EQ(read.files.size(), 3u);
    for (std::size_t f = 0; f < 3; ++f) {
        EXPECT_EQ(read.files[f].name, written[f].name);
        EXPECT_EQ(read.files[f].size, written[f].size);
        EXPECT_EQ(read.files[f].blocks, written[f].blocks);
    }
    // find gives a pointer into the manifest's own list, not a copy, so the address itself is
    // compared; a name not listed gives null.
    EXPECT_EQ(read.find("unit_record.bin"), &read.files[1]);
    EXPECT_EQ(read.find("unit_record_layout.bin"), nullptr);

    const std::string sum = "0123456789ABCDEF";
    // The same 16 capital hexadecimal digits serve as identity and as checksum. Only the form
    // counts in these rows, as read_manifest gets no file bytes to compare them with.
    const std::string head = "unit_record_manifest 6\r\nindex " + sum;
    struct Row {
        const char* name;
        std::string text;
        RecordManifest::State state;
    };
    // A version other than 6 must be recognised before the lines after it are judged, as the row
    // for version 12 shows. The two huge sizes fail differently: 99999999999999999999 overflows 64
    // bits, while 999999999999999999 fits but needs far more checksums than the one given. The cut
    // at 55 leaves 3 digits of the checksum, the whole text being 70 characters.
    const Row rows[] = {
        {"one file", one_file(head, "f", "3", sum), RecordManifest::State::sound},
        {"an empty file", one_file(head, "f", "0", ""), RecordManifest::State::sound},
        {"the version before the index's mark", "unit_record_manifest 1\r\nf\t3\t" + sum + "\r\n", RecordManifest::State::unknown_version},
        {"the version before the texts' state", "unit_record_manifest 2\r\nindex " + sum + "\r\nf\t3\t" + sum + "\r\n", RecordManifest::State::unknown_version},
        {"the version before the page sums", "unit_record_manifest 3\r\nindex " + sum + "\r\nf\t3\t" + sum + "\r\n", RecordManifest::State::unknown_version},
        {"the version before the metadata's identity and the mark's case line", "unit_record_manifest 4\r\nindex " + sum + "\r\nf\t3\t" + sum + "\r\n", RecordManifest::State::unknown_version},
        {"the version before the stale tagged texts", "unit_record_manifest 5\r\nindex " + sum + "\r\nf\t3\t" + sum + "\r\n", RecordManifest::State::unknown_version},
        {"another version, lines of its own", "unit_record_manifest 12\r\nwhatever\r\n", RecordManifest::State::unknown_version},
        {"no version", "unit_record_manifest \r\n", RecordManifest::State::damaged},
        {"no identity", one_file("unit_record_manifest 6", "f", "3", sum), RecordManifest::State::damaged},
        {"an identity cut short", one_file("unit_record_manifest 6\r\nindex 0123", "f", "3", sum), RecordManifest::State::damaged},
        {"another head", "unit_record_manifeste 2\r\n", RecordManifest::State::damaged},
        {"empty", "", RecordManifest::State::damaged},
        {"a line without CR LF", one_file(head, "f", "3", sum).substr(0, 55), RecordManifest::State::damaged},
        {"a checksum too few", one_file(head, "f", std::to_string(record_block + 1), sum),
         RecordManifest::State::damaged},
        {"a checksum too many", one_file(head, "f", "3", sum + " " + sum), RecordManifest::State::damaged},
        {"small letters", one_file(head, "f", "3", "0123456789abcdef"), RecordManifest::State::damaged},
        {"a size past 64 bits", one_file(head, "f", "99999999999999999999", sum), RecordManifest::State::damaged},
        {"a size of billions of blocks", one_file(head, "f", "999999999999999999", sum), RecordManifest::State::damaged},
        {"no name", one_file(head, "", "3", sum), RecordManifest::State::damaged},
        {"a file twice", one_file(head, "f", "3", sum) + "f\t3\t" + sum + "\r\n", RecordManifest::State::damaged},
        {"two checksums without their blank", one_file(head, "f", std::to_string(record_block + 1), sum + "-" + sum),
         RecordManifest::State::damaged},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(read_manifest(row.text).state, row.state);
    }
}
