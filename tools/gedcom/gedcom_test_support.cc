#include "gedcom/gedcom_test_support.h"

#include "console/utf8.h"

namespace lin {

namespace {

int number_at(const std::string& r, int start, int width) {
  int n = 0;
  for (int i = start - 1; i < start - 1 + width; ++i) {
    if (r[i] < '0' || r[i] > '9') return -1;
    n = n * 10 + (r[i] - '0');
  }
  return n;
}

}  // namespace

std::vector<std::string> split_records(const std::string& file,
                                       std::size_t length) {
  std::vector<std::string> out;
  for (std::size_t at = 0; at < file.size(); at += length) {
    out.push_back(file.substr(at, length));
  }
  return out;
}

std::vector<std::string> database_faults(
    const std::vector<std::string>& records) {
  std::vector<std::string> faults;
  const int count = static_cast<int>(records.size());
  if (count > 999) faults.push_back("more than 999 records");
  for (int i = 0; i < count; ++i) {
    const std::string& r = records[i];
    const int n = i + 1;
    std::string at = "record " + std::to_string(n) + ": ";
    if (r.size() != 82) {
      faults.push_back(at + "not 82 bytes");
      continue;
    }
    if (number_at(r, 1, 3) != n) faults.push_back(at + "numbered otherwise");
    for (int start : {5, 8}) {
      int parent = number_at(r, start, 3);
      if (parent < 0 || parent >= n) {
        faults.push_back(at + "parent " + r.substr(start - 1, 3) +
                         " is not numbered before it");
      }
    }
    int spouse = number_at(r, 11, 3);
    if (spouse < 0 || spouse > count || spouse == n) {
      faults.push_back(at + "spouse out of range");
    } else if (spouse > 0 && number_at(records[spouse - 1], 11, 3) != n) {
      faults.push_back(at + "spouse " + std::to_string(spouse) +
                       " does not name it back");
    }
    for (int start : {18, 22, 26}) {
      if (number_at(r, start, 4) < 0)
        faults.push_back(at + "place not a number");
    }
    for (unsigned char c : r.substr(29)) {
      if (c < 0x20 || c == 0x7F || c == 0xFF) {
        faults.push_back(at + "unprintable byte in a text");
        break;
      }
    }
    char sequence = r[13];
    if (sequence < '1' || sequence > '9') {
      faults.push_back(at + "marriage sequence not a digit");
    } else if (sequence > '1') {
      const std::string* previous = i > 0 ? &records[i - 1] : nullptr;
      bool same = previous != nullptr && previous->size() == 82 &&
                  (*previous)[13] == sequence - 1 &&
                  previous->substr(56) == r.substr(56) &&
                  (*previous)[3] == r[3] &&
                  previous->substr(4, 6) == r.substr(4, 6) &&
                  previous->substr(21, 8) == r.substr(21, 8) &&
                  previous->substr(38, 18) == r.substr(38, 18);
      if (!same) {
        faults.push_back(at +
                         "further-marriage record not after the "
                         "previous record of its individual");
      }
    }
  }
  return faults;
}

std::string ladder_gedcom(int families, const std::string& prefix) {
  std::string g;
  auto person = [&](const std::string& id, int famc, int fams) {
    g += "0 @" + prefix + id + "@ INDI\n1 NAME " + id + " /Ladder/\n";
    if (famc >= 0) {
      g += "1 FAMC @" + prefix + "F" + std::to_string(famc) + "@\n";
    }
    if (fams >= 0) {
      g += "1 FAMS @" + prefix + "F" + std::to_string(fams) + "@\n";
    }
  };
  person("A-1", -1, 0);
  for (int k = 0; k < families; ++k) {
    std::string n = std::to_string(k);
    person("W" + n, -1, k);
    person("A" + n, k, k + 1 < families ? k + 1 : -1);
    person("B" + n, k, -1);
  }
  for (int k = 0; k < families; ++k) {
    std::string n = std::to_string(k);
    std::string husband = k == 0 ? "A-1" : "A" + std::to_string(k - 1);
    g += "0 @" + prefix + "F" + n + "@ FAM\n1 HUSB @" + prefix + husband +
         "@\n1 WIFE @" + prefix + "W" + n + "@\n1 CHIL @" + prefix + "A" + n +
         "@\n1 CHIL @" + prefix + "B" + n + "@\n";
  }
  return g;
}

std::string ancestry_gedcom(int generations, int siblings) {
  std::string g;
  const int line_end = 1 << (generations + 1);  // P1 .. P(line_end - 1)
  for (int k = 1; k < line_end; ++k) {
    std::string n = std::to_string(k);
    g += "0 @P" + n + "@ INDI\n1 NAME P" + n + " /Line/\n1 SEX " +
         (k % 2 == 0 || k == 1 ? "M" : "F") + "\n";
    if (k > 1) g += "1 FAMS @F" + std::to_string(k / 2) + "@\n";
    if (k < line_end / 2) g += "1 FAMC @F" + n + "@\n";
  }
  for (int k = 1; k < line_end / 2; ++k) {
    std::string n = std::to_string(k);
    g += "0 @F" + n + "@ FAM\n1 HUSB @P" + std::to_string(2 * k) +
         "@\n1 WIFE @P" + std::to_string(2 * k + 1) + "@\n1 CHIL @P" + n +
         "@\n";
    for (int j = 0; j < siblings; ++j) {
      std::string id = n + "_" + std::to_string(j);
      g += "1 CHIL @S" + id + "@\n";
    }
    for (int j = 0; j < siblings; ++j) {
      std::string id = n + "_" + std::to_string(j);
      g += "0 @S" + id + "@ INDI\n1 NAME S" + id + " /Line/\n1 SEX M\n" +
           "1 FAMC @F" + n + "@\n1 FAMS @F" + id + "@\n";
      g += "0 @M" + id + "@ INDI\n1 NAME M" + id + " /Inlaw/\n1 SEX F\n" +
           "1 FAMS @F" + id + "@\n";
      g += "0 @F" + id + "@ FAM\n1 HUSB @S" + id + "@\n1 WIFE @M" + id + "@\n";
    }
  }
  return g;
}

std::string utf16(const std::string& text, bool big_endian) {
  std::string out;
  std::size_t pos = 0;
  while (pos < text.size()) {
    char32_t c = next_utf8(text, &pos);
    char hi = static_cast<char>(c >> 8);
    char lo = static_cast<char>(c & 0xFF);
    out += big_endian ? std::string{hi, lo} : std::string{lo, hi};
  }
  return out;
}

}  // namespace lin
