// Table-driven DES: the permutations go through nibble tables, the S-boxes and P through one
// combined table. The tables are built once and never change, so the cipher is reentrant.
#include "engine/crypto/Des.h"

#include <cstring>

#include "engine/core/Random.h"

namespace vortaline {
namespace {

// The tables of FIPS 46-3; bit 1 is the most significant bit of the first byte.
const uint8_t kInitialPermutation[64] = {
    58, 50, 42, 34, 26, 18, 10, 2, 60, 52, 44, 36, 28, 20, 12, 4,
    62, 54, 46, 38, 30, 22, 14, 6, 64, 56, 48, 40, 32, 24, 16, 8,
    57, 49, 41, 33, 25, 17, 9,  1, 59, 51, 43, 35, 27, 19, 11, 3,
    61, 53, 45, 37, 29, 21, 13, 5, 63, 55, 47, 39, 31, 23, 15, 7};

// Only the table build at 879 reads this table; the rounds get P already folded into the combined
// S-box table, so a change here takes effect through BuildTables alone.
const uint8_t kPermutationP[32] = {16, 7, 20, 21, 29, 12, 28, 17, 1,  15, 23, 26, 5,  18, 31, 10,
                                   2,  8, 24, 14, 32, 27, 3,  9,  19, 13, 30, 6,  22, 11, 4,  25};

// Picks 56 of the 64 key bits; the first 28 outputs become C and the last 28 become D in
// DesSetKey.
const uint8_t kPermutedChoice1[56] = {57, 49, 41, 33, 25, 17, 9,  1,  58, 50, 42, 34, 26, 18,
                                      10, 2,  59, 51, 43, 35, 27, 19, 11, 3,  60, 52, 44, 36,
                                      63, 55, 47, 39, 31, 23, 15, 7,  62, 54, 46, 38, 30, 22,
                                      14, 6,  61, 53, 45, 37, 29, 21, 13, 5,  28, 20, 12, 4};

const uint8_t kPermutedChoice2[48] = {14, 17, 11, 24, 1,  5,  3,  28, 15, 6,  21, 10,
                                      23, 19, 12, 4,  26, 8,  16, 7,  27, 20, 13, 2,
                                      41, 52, 31, 37, 47, 55, 30, 40, 51, 45, 33, 48,
                                      44, 49, 39, 56, 34, 53, 46, 42, 50, 36, 29, 32};

// The shifts add up to 28, so over the sixteen rounds C and D each turn once all the way round.
const uint8_t kShifts[16] = {1, 1, 2, 2, 2, 2, 2, 2, 1, 2, 2, 2, 2, 2, 2, 1};

// Each box is four rows of 16, read at row * 16 + column, with the row and column taken from a
// 6-bit input as in DesBuildSpTable.
const uint8_t kSBoxes[8][64] = {
    {14, 4,  13, 1, 2,  15, 11, 8,  3,  10, 6,  12, 5,  9,  0, 7,  0, 15, 7,  4,  14, 2,
     13, 1,  10, 6, 12, 11, 9,  5,  3,  8,  4,  1,  14, 8,  13, 6, 2, 11, 15, 12, 9,  7,
     3,  10, 5,  0, 15, 12, 8,  2,  4,  9,  1,  7,  5,  11, 3,  14, 10, 0, 6,  13},
    {15, 1,  8,  14, 6,  11, 3, 4,  9,  7, 2,  13, 12, 0,  5, 10, 3, 13, 4,  7,  15, 2,
     8,  14, 12, 0,  1,  10, 6, 9,  11, 5, 0,  14, 7,  11, 10, 4, 13, 1,  5,  8,  12, 6,
     9,  3,  2,  15, 13, 8,  10, 1, 3,  15, 4,  2,  11, 6,  7, 12, 0, 5,  14, 9},
    {10, 0,  9,  14, 6, 3,  15, 5,  1,  13, 12, 7,  11, 4,  2,  8,  13, 7,  0,  9,  3,  4,
     6,  10, 2,  8,  5, 14, 12, 11, 15, 1,  13, 6,  4,  9,  8,  15, 3,  0,  11, 1,  2,  12,
     5,  10, 14, 7,  1, 10, 13, 0,  6,  9,  8,  7,  4,  15, 14, 3,  11, 5,  2,  12},
    {7,  13, 14, 3, 0,  6,  9,  10, 1,  2, 8,  5,  11, 12, 4,  15, 13, 8,  11, 5,  6,  15,
     0,  3,  4,  7, 2,  12, 1,  10, 14, 9, 10, 6,  9,  0,  12, 11, 7,  13, 15, 1,  3,  14,
     5,  2,  8,  4, 3,  15, 0,  6,  10, 1, 13, 8,  9,  4,  5,  11, 12, 7,  2,  14},
    {2,  12, 4,  1,  7,  10, 11, 6, 8,  5,  3,  15, 13, 0,  14, 9, 14, 11, 2,  12, 4,  7,
     13, 1,  5,  0,  15, 10, 3,  9, 8,  6,  4,  2,  1,  11, 10, 13, 7, 8,  15, 9,  12, 5,
     6,  3,  0,  14, 11, 8,  12, 7, 1,  14, 2,  13, 6,  15, 0,  9, 10, 4,  5,  3},
    {12, 1,  10, 15, 9,  2,  6,  8, 0,  13, 3,  4, 14, 7,  5,  11, 10, 15, 4,  2,  7,  12,
     9,  5,  6,  1,  13, 14, 0,  11, 3, 8,  9,  14, 15, 5, 2,  8,  12, 3,  7,  0,  4,  10,
     1,  13, 11, 6,  4,  3,  2,  12, 9, 5,  15, 10, 11, 14, 1, 7,  6,  0,  8,  13},
    {4,  11, 2,  14, 15, 0,  8, 13, 3,  12, 9,  7,  5,  10, 6,  1, 13, 0,  11, 7,  4,  9,
     1,  10, 14, 3,  5,  12, 2, 15, 8,  6,  1,  4,  11, 13, 12, 3, 7,  14, 10, 15, 6,  8,
     0,  5,  9,  2,  6,  11, 13, 8, 1,  4,  10, 7,  9,  5,  0,  15, 14, 2,  3,  12},
    {13, 2,  8,  4,  6,  15, 11, 1,  10, 9,  3, 14, 5,  0,  12, 7,  1,  15, 13, 8,  10, 3,
     7,  4,  12, 5,  6,  11, 0,  14, 9,  2,  7, 11, 4,  1,  9,  12, 14, 2,  0,  6,  10, 13,
     15, 3,  5,  8,  2,  1,  14, 7,  4,  10, 8, 13, 15, 12, 9,  0,  3,  5,  6,  11}};

// Output bit i (from the most significant) takes input bit table[i] (1-based from the most
// significant of inBits).
uint64_t DesPermute(uint64_t in, const uint8_t* table, int outBits, int inBits) {
  // Example: with inBits 64, table[0] = 58 tests bit (64 - 58) = 6 from the bottom and sets the
  // top output bit.
  uint64_t out = 0;
  for (int i = 0; i < outBits; ++i)
    if ((in >> (inBits - table[i])) & 1) out |= uint64_t{1} << (outBits - 1 - i);
  return out;
}

// Each output bit comes from exactly one input bit, so a permutation is the OR of what each 4-bit
// slice of the input gives alone; 16 positions by 16 values replace 64 single-bit steps.
struct DesTables {
  uint64_t initial[16][16];  // nibble position x nibble value -> permuted bits
  uint64_t final[16][16];
  uint32_t sp[8][64];  // S-box s of a 6-bit input, followed by P
};

// Row position puts value in the nibble that is position-th from the top, with the other bits
// clear, and records what the full permutation makes of it.
void DesBuildPermTable(const uint8_t* table, uint64_t (*out)[16]) {
  for (int position = 0; position < 16; ++position)
    for (uint64_t value = 0; value < 16; ++value)
      out[position][value] = DesPermute(value << (60 - 4 * position), table, 64, 64);
}

void DesBuildSpTable(uint32_t (*sp)[64]) {
  for (int s = 0; s < 8; ++s)
    for (int input = 0; input < 64; ++input) {
      // The row is the outer two bits (5 and 0), the column the middle four; for example, input 33
      // (binary 100001) gives row 3, column 0.
      int row = ((input >> 4) & 2) | (input & 1);
      int column = (input >> 1) & 15;
      // S-box s fills the s-th nibble from the top of the 32-bit word, where P expects it.
      uint64_t sboxOut = uint64_t{kSBoxes[s][row * 16 + column]} << (28 - 4 * s);
      sp[s][input] = static_cast<uint32_t>(DesPermute(sboxOut, kPermutationP, 32, 32));
    }
}

DesTables BuildTables() {
  DesTables tables;
  uint8_t finalPermutation[64];
  // Inverts the initial permutation: IP sends input bit kInitialPermutation[i] to output bit i +
  // 1, so the final table sends it back.
  for (int i = 0; i < 64; ++i) finalPermutation[kInitialPermutation[i] - 1] = static_cast<uint8_t>(i + 1);
  DesBuildPermTable(kInitialPermutation, tables.initial);
  DesBuildPermTable(finalPermutation, tables.final);
  DesBuildSpTable(tables.sp);
  return tables;
}

// Built on first use and never written after, so concurrent callers share it without locks.
const DesTables& Tables() {
  static const DesTables tables = BuildTables();
  return tables;
}

// Runs one lookup per nibble from the top and ORs the results together; this equals DesPermute
// with the full table.
uint64_t PermuteByNibbles(uint64_t in, const uint64_t (*table)[16]) {
  uint64_t out = 0;
  for (int position = 0; position < 16; ++position) out |= table[position][(in >> (60 - 4 * position)) & 15];
  return out;
}

// The f-function: E expansion of r, XOR with the subkey, S-boxes and P through the combined table.
uint32_t DesF(uint32_t r, const uint8_t* subkey, const DesTables& tables) {
  // r framed by its last bit in front and its first bit behind, so E's groups are plain 6-bit windows.
  uint64_t framed = (uint64_t{r & 1} << 33) | (uint64_t{r} << 1) | (r >> 31);
  uint32_t out = 0;
  // Window s is bits 33 - 4s down to 28 - 4s of the 34-bit frame, so neighbouring windows share
  // two bits as E's groups do; subkey[s] is the matching 6-bit group from DesSetKey.
  for (int s = 0; s < 8; ++s) out |= tables.sp[s][((framed >> (28 - 4 * s)) & 63) ^ subkey[s]];
  return out;
}

// Runs the whole cipher on a block: IP, sixteen rounds and the final permutation. Decryption
// differs only in taking the subkeys from the last to the first.
uint64_t DesRound(uint64_t block, const DesKeySchedule& schedule, bool decrypt) {
  const DesTables& tables = Tables();
  uint64_t permuted = PermuteByNibbles(block, tables.initial);
  uint32_t left = static_cast<uint32_t>(permuted >> 32);
  uint32_t right = static_cast<uint32_t>(permuted);
  for (int round = 0; round < 16; ++round) {
    const uint8_t* subkey = schedule.subkeys[decrypt ? 15 - round : round];
    uint32_t next = left ^ DesF(right, subkey, tables);
    left = right;
    right = next;
  }
  // The halves go back in swapped order, which undoes the exchange of the last round as the
  // standard asks.
  uint64_t swapped = (uint64_t{right} << 32) | left;
  return PermuteByNibbles(swapped, tables.final);
}

// Big-endian: byte 0 is the top byte, so its high bit is bit 1 in the tables' numbering.
uint64_t LoadBlock(const unsigned char* bytes) {
  uint64_t value = 0;
  for (int i = 0; i < 8; ++i) value = (value << 8) | bytes[i];
  return value;
}

void StoreBlock(uint64_t value, unsigned char* bytes) {
  for (int i = 7; i >= 0; --i, value >>= 8) bytes[i] = static_cast<unsigned char>(value);
}

}  // namespace

void DesSetKey(const char* key, DesKeySchedule* schedule) {
  unsigned char bytes[8] = {};
  // Copying stops at the eighth byte or at a zero byte, whichever is first; any byte not reached
  // stays zero, as it does for a null key.
  for (int i = 0; key && i < 8 && key[i]; ++i) bytes[i] = static_cast<unsigned char>(key[i]);
  uint64_t halves = DesPermute(LoadBlock(bytes), kPermutedChoice1, 56, 64);
  uint32_t c = static_cast<uint32_t>(halves >> 28) & 0x0FFFFFFF;
  uint32_t d = static_cast<uint32_t>(halves) & 0x0FFFFFFF;
  for (int round = 0; round < 16; ++round) {
    for (int shift = 0; shift < kShifts[round]; ++shift) {
      // A left rotation within 28 bits: the bit that leaves the top comes back at the bottom.
      c = ((c << 1) | (c >> 27)) & 0x0FFFFFFF;
      d = ((d << 1) | (d >> 27)) & 0x0FFFFFFF;
    }
    uint64_t subkey = DesPermute((uint64_t{c} << 28) | d, kPermutedChoice2, 48, 56);
    // Cuts the 48-bit subkey into eight 6-bit groups from the top, in the order DesF reads them.
    for (int s = 0; s < 8; ++s) schedule->subkeys[round][s] = static_cast<uint8_t>((subkey >> (42 - 6 * s)) & 63);
  }
}

void DesEncryptBlock(unsigned char* block, const DesKeySchedule& schedule) {
  StoreBlock(DesRound(LoadBlock(block), schedule, false), block);
}

void DesDecryptBlock(unsigned char* block, const DesKeySchedule& schedule) {
  StoreBlock(DesRound(LoadBlock(block), schedule, true), block);
}

// Rounds down to a whole block and adds one: 13 gives 16, and 16 gives 24.
int DesCbcCipherLength(int length) { return length - length % 8 + 8; }

int DesCbcEncrypt(int /*mode*/, const void* source, int length, void* destination, int destinationCapacity,
                  const char* key, int /*keyLength*/) {
  // The cap keeps the rounded-up total within int.
  if (length < 0 || (length > 0 && !source) || length > 0x7FFFFFF0) return -1;
  int total = DesCbcCipherLength(length);
  if (!destination || destinationCapacity < total) return -1;
  DesKeySchedule schedule;
  DesSetKey(key, &schedule);
  const unsigned char* in = static_cast<const unsigned char*>(source);
  unsigned char* out = static_cast<unsigned char*>(destination);
  // The buffer keeps the previous ciphertext block, which fills a short last block's unused
  // bytes; readers never look at them.
  unsigned char block[8] = {};
  unsigned char prev[8] = {};
  for (int offset = 0; offset < length; offset += 8) {
    // In the last, short block, bytes k to 6 keep the previous ciphertext and byte 7 holds k; for
    // 13 bytes the second block has 5 data bytes and 5 in byte 7.
    int k = length - offset < 8 ? length - offset : 8;
    std::memcpy(block, in + offset, static_cast<size_t>(k));
    if (k < 8) block[7] = static_cast<unsigned char>(k);
    // CBC chaining with an all-zero starting vector, as prev starts cleared.
    for (int i = 0; i < 8; ++i) block[i] ^= prev[i];
    DesEncryptBlock(block, schedule);
    std::memcpy(prev, block, 8);
    std::memcpy(out + offset, block, 8);
  }
  // This also covers a length of 0, which gives one block. Its seven Rand calls advance the
  // program's shared sequence, so encrypting changes later draws.
  if (length % 8 == 0) {
    // Whole blocks only: an extra block says "no valid bytes". Its filler comes from the
    // program's shared generator, as the game's random sequence expects.
    for (int i = 0; i < 7; ++i) block[i] = static_cast<unsigned char>(Rand() & 0xFF);
    block[7] = 0;
    for (int i = 0; i < 8; ++i) block[i] ^= prev[i];
    DesEncryptBlock(block, schedule);
    // Here total - 8 equals length, the offset just past the last whole block.
    std::memcpy(out + total - 8, block, 8);
  }
  return total;
}

int DesCbcDecrypt(int /*mode*/, const void* source, int length, void* destination, int destinationCapacity,
                  const char* key, int /*keyLength*/) {
  // Less than one block is not an error here: the result is 0 bytes, not -1.
  if (!source || length < 8) return 0;
  // Trailing bytes beyond the last whole block are ignored.
  int whole = length - length % 8;
  if (!destination || destinationCapacity < whole) return -1;
  DesKeySchedule schedule;
  DesSetKey(key, &schedule);
  const unsigned char* in = static_cast<const unsigned char*>(source);
  unsigned char* out = static_cast<unsigned char*>(destination);
  unsigned char prev[8] = {};
  unsigned char block[8];
  for (int offset = 0; offset < whole; offset += 8) {
    std::memcpy(block, in + offset, 8);
    DesDecryptBlock(block, schedule);
    for (int i = 0; i < 8; ++i) block[i] ^= prev[i];
    // prev is copied from the input before the output is written, so decrypting with source and
    // destination the same still chains on the ciphertext.
    std::memcpy(prev, in + offset, 8);
    std::memcpy(out + offset, block, 8);
  }
  // The last plain block says how many of its bytes count; a value over 7 comes from a wrong key
  // or damaged data. Example: 16 bytes whose last block says 5 give 8 - 8 + 5... that is, 16 - 8 +
  // 5 = 13.
  int valid = block[7];
  if (valid > 7) return -1;
  return whole - 8 + valid;
}

}  // namespace vortaline
