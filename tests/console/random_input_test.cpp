// The fuzz targets' bodies on a seeded stream of inputs: the committed seeds, edits of them,
// and inputs made of the characters each reader cares about. Runs in every build, with or
// without clang, so the same checks always see a few thousand inputs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "console/failure.h"
#include "fuzz/inputs.h"

namespace {

namespace fs = std::filesystem;
using namespace std::string_view_literals;
using Rng = std::mt19937_64;

constexpr int kInputsPerTarget = 3000;

std::vector<std::string> seedsOf(const std::string& target) {
  std::vector<std::string> seeds;
  const fs::path dir = fs::path(KT_SOURCE_DIR) / "fuzz" / "corpus" / target;
  for (const auto& entry : fs::directory_iterator(dir)) {
    std::ifstream in(entry.path(), std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    seeds.push_back(bytes.str());
  }
  std::sort(seeds.begin(), seeds.end());  // directory order is not fixed
  return seeds;
}

std::size_t below(Rng& rng, std::size_t n) { return n == 0 ? 0 : rng() % n; }

char pick(Rng& rng, std::string_view alphabet) {
  // One time in eight any byte at all, otherwise one the reader gives a meaning.
  if (rng() % 8 == 0) return static_cast<char>(rng() & 0xff);
  return alphabet[below(rng, alphabet.size())];
}

std::string randomText(Rng& rng, std::string_view alphabet, std::size_t maxLength) {
  std::string s(below(rng, maxLength + 1), ' ');
  for (char& c : s) c = pick(rng, alphabet);
  return s;
}

// One to four edits: replace, insert, delete, cut the end, or repeat a slice.
std::string edited(std::string s, Rng& rng, std::string_view alphabet) {
  for (int n = 1 + static_cast<int>(below(rng, 4)); n > 0; --n) {
    const std::size_t at = below(rng, s.size() + 1);
    switch (rng() % 5) {
      case 0:
        if (at < s.size()) s[at] = pick(rng, alphabet);
        break;
      case 1:
        s.insert(at, 1, pick(rng, alphabet));
        break;
      case 2:
        if (at < s.size()) s.erase(at, 1 + below(rng, 4));
        break;
      case 3:
        s.resize(at);
        break;
      default:
        if (at < s.size()) s.insert(below(rng, s.size()), s.substr(at, 1 + below(rng, 16)));
        break;
    }
  }
  return s;
}

std::string shown(const std::string& bytes) {
  std::string out;
  for (unsigned char c : bytes) {
    if (c >= 32 && c < 127 && c != '\\') {
      out += static_cast<char>(c);
    } else {
      static const char* hex = "0123456789abcdef";
      out += "\\x";
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
}

// Runs the body on every input; the first one that breaks a check fails the test with the
// input shown, and the rest of the stream is left (one fault would repeat itself).
void drive(const std::function<void(std::string_view)>& body, const std::vector<std::string>& inputs) {
  for (const std::string& input : inputs) {
    try {
      body(input);
    } catch (const fuzz::Finding& f) {
      ADD_FAILURE() << f.what() << "\n  input: \"" << shown(input) << "\"";
      return;
    } catch (const std::exception& e) {
      ADD_FAILURE() << "escaped: " << e.what() << "\n  input: \"" << shown(input) << "\"";
      return;
    }
  }
}

std::vector<std::string> inputsFor(const std::string& target, std::uint64_t seed,
                                   std::string_view alphabet, std::size_t maxLength,
                                   const std::function<std::string(Rng&)>& make) {
  Rng rng(seed);
  std::vector<std::string> seeds = seedsOf(target);
  EXPECT_FALSE(seeds.empty()) << target;
  std::vector<std::string> inputs = seeds;
  while (inputs.size() < kInputsPerTarget) {
    if (rng() % 2 == 0 && !seeds.empty())
      inputs.push_back(edited(seeds[below(rng, seeds.size())], rng, alphabet));
    else
      inputs.push_back(make ? make(rng) : randomText(rng, alphabet, maxLength));
  }
  return inputs;
}

TEST(RandomInput, NumberEntry) {
  constexpr std::string_view alphabet = " \t+-.0123456789012345678901234567890eEdD,a\r";
  drive(fuzz::numberEntry, inputsFor("number_entry", 1, alphabet, 40, nullptr));
}

TEST(RandomInput, DataFile) {
  constexpr std::string_view alphabet = " \t\r\n\r\n,,\"\"-+.0123456789ED\x1a\0aZ"sv;
  drive(fuzz::dataFile, inputsFor("data_file", 2, alphabet, 160, nullptr));
}

TEST(RandomInput, Picture) {
  constexpr std::string_view pictureChars = "####,,..\\\\  %+-()x";
  constexpr std::string_view valueChars = "0123456789.-eED ";
  auto make = [&](Rng& rng) {
    std::string in = randomText(rng, pictureChars, 30) + "\n";
    for (std::size_t n = below(rng, 6); n > 0; --n) {
      const char kind = "fdsgb"[below(rng, 5)];
      in += kind;
      if (kind == 'g' || kind == 'b') {
        for (int i = kind == 'g' ? 4 : 8; i > 0; --i) in += static_cast<char>(rng() & 0xff);
      } else {
        in += randomText(rng, valueChars, 24);
      }
      in += '\n';
    }
    return in;
  };
  drive(fuzz::picture, inputsFor("picture", 3, valueChars, 0, make));
}

}  // namespace
