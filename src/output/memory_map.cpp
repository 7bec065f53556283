// The memory map (--memmap): for each device pass 3 wrote to (or the 64 KiB
// address space without one), the pages it wrote, how much of each is used,
// and every range of written and of overwritten bytes with the first label
// at its start; as a text table, or as an SVG picture with one bar a page.
#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "device/device.h"
#include "driver/driver.h"
#include "driver/platform.h"
#include "output/output.h"
#include "tables/tables.h"

namespace {

constexpr uint32_t kAddressSpaceSize = 0x10000;

struct CMapRange {
  int Page;
  uint32_t Offset;   // within the page (the address space: the address)
  uint32_t Address;  // the Z80 address of its first byte
  uint32_t Length;
  bool Rewritten;
  int Label;         // label table entry, 0 for none
};

struct CMapPage {
  int Number;
  uint32_t Size;
  uint32_t Used;
};

// One device, or the address space (Device null).
struct CMapSection {
  const CDevice* Device;
  std::vector<CMapPage> Pages;
  std::vector<CMapRange> Ranges;
};

// The runs of one kind that continue each other in the page, at addresses
// that continue each other too, joined; the overwritten ones may overlap.
void JoinRanges(std::vector<CMapRange>& ranges) {
  std::sort(ranges.begin(), ranges.end(), [](const CMapRange& a, const CMapRange& b) {
    if (a.Page != b.Page) return a.Page < b.Page;
    if (a.Rewritten != b.Rewritten) return !a.Rewritten;
    if (a.Offset != b.Offset) return a.Offset < b.Offset;
    return a.Address < b.Address;
  });
  std::vector<CMapRange> joined;
  for (const CMapRange& range : ranges) {
    if (!joined.empty()) {
      CMapRange& last = joined.back();
      const uint32_t lastEnd = last.Offset + last.Length;
      if (last.Page == range.Page && last.Rewritten == range.Rewritten && range.Offset <= lastEnd &&
          range.Address - range.Offset == last.Address - last.Offset) {
        const uint32_t end = range.Offset + range.Length;
        if (end > lastEnd) last.Length = end - last.Offset;
        continue;
      }
    }
    joined.push_back(range);
  }
  // Shown page by page, in address order, the written range before an
  // overwritten one that starts with it.
  std::sort(joined.begin(), joined.end(), [](const CMapRange& a, const CMapRange& b) {
    if (a.Page != b.Page) return a.Page < b.Page;
    if (a.Offset != b.Offset) return a.Offset < b.Offset;
    return !a.Rewritten && b.Rewritten;
  });
  ranges.swap(joined);
}

// Listed labels by value, in entry order among equal values.
struct CLabelAt {
  uint32_t Value;
  int Entry;
  int Page;
};

std::vector<CLabelAt> LabelsByValue() {
  std::vector<CLabelAt> labels;
  for (int i = 1; i < LabelTable.Count(); ++i) {
    const CLabelEntry entry = LabelTable.Entry(i);
    if (IsListedLabel(entry)) labels.push_back({entry.Value, i, entry.Page});
  }
  std::sort(labels.begin(), labels.end(), [](const CLabelAt& a, const CLabelAt& b) {
    return a.Value != b.Value ? a.Value < b.Value : a.Entry < b.Entry;
  });
  return labels;
}

// The first label whose value is the range's start; in a device, defined
// while the range's page was mapped there (or with no page at all).
int LabelOf(const std::vector<CLabelAt>& labels, const CMapSection& section, const CMapRange& range) {
  auto at = std::lower_bound(labels.begin(), labels.end(), range.Address,
                             [](const CLabelAt& label, uint32_t value) { return label.Value < value; });
  for (; at != labels.end() && at->Value == range.Address; ++at)
    if (!section.Device || at->Page < 0 || at->Page == range.Page) return at->Entry;
  return 0;
}

std::vector<CMapSection> CollectSections() {
  std::vector<CMapSection> sections;
  for (size_t i = 0; i < WrittenRunCount(); ++i) {
    const CWrittenRun& run = WrittenRunAt(i);
    CMapSection* section = nullptr;
    for (CMapSection& known : sections)
      if (known.Device == run.Device) section = &known;
    if (!section) {
      sections.push_back({run.Device, {}, {}});
      section = &sections.back();
    }
    section->Ranges.push_back({run.Page, run.Offset, run.Address, run.Length, run.Rewritten, 0});
  }
  // Nothing written: the map still names where the program would have gone.
  if (sections.empty()) sections.push_back({DeviceID ? Device : nullptr, {}, {}});

  const std::vector<CLabelAt> labels = LabelsByValue();
  for (CMapSection& section : sections) {
    JoinRanges(section.Ranges);
    for (CMapRange& range : section.Ranges) {
      range.Label = LabelOf(labels, section, range);
      if (!section.Pages.empty() && section.Pages.back().Number == range.Page) continue;
      if (section.Device) {
        const CDevicePage* page = section.Device->Pages[range.Page];
        section.Pages.push_back({range.Page, page->Size, PageWrittenCount(*page)});
      } else {
        section.Pages.push_back({range.Page, kAddressSpaceSize, 0});
      }
    }
    // Without a device the written ranges are the bytes used.
    if (!section.Device && !section.Pages.empty())
      for (const CMapRange& range : section.Ranges)
        if (!range.Rewritten) section.Pages.back().Used += range.Length;
  }
  return sections;
}

std::string LabelName(int entry) { return entry ? std::string(LabelTable.Entry(entry).Name) : std::string(); }

uint32_t ShownAddress(const CMapRange& range) { return range.Address & 0xFFFF; }

std::string SectionTitle(const CMapSection& section) {
  char text[160];
  if (!section.Device) {
    std::snprintf(text, sizeof(text), "No device: the 64 KiB address space");
  } else {
    const CDevice& device = *section.Device;
    const uint32_t size = device.PagesCount ? device.Pages[0]->Size : 0;
    bool even = true;
    for (unsigned i = 1; i < device.PagesCount; ++i) even = even && device.Pages[i]->Size == size;
    // A model with pages of several sizes has them in its page table only.
    if (even)
      std::snprintf(text, sizeof(text), "Device %s: %u pages of %lu bytes", device.ID, device.PagesCount,
                    static_cast<unsigned long>(size));
    else
      std::snprintf(text, sizeof(text), "Device %s: %u pages", device.ID, device.PagesCount);
  }
  return text;
}

// ---- Text ------------------------------------------------------------------------------------

std::string PageText(const CMapSection& section, int page) {
  if (!section.Device) return "-";
  return std::to_string(page);
}

std::string TextMap(const std::vector<CMapSection>& sections) {
  std::string out;
  char line[128];
  for (size_t s = 0; s < sections.size(); ++s) {
    const CMapSection& section = sections[s];
    if (s) out += '\n';
    out += SectionTitle(section);
    out += "\n\nPage    Used    Free\n";
    for (const CMapPage& page : section.Pages) {
      std::snprintf(line, sizeof(line), "%4s  %6lu  %6lu\n", PageText(section, page.Number).c_str(),
                    static_cast<unsigned long>(page.Used), static_cast<unsigned long>(page.Size - page.Used));
      out += line;
    }
    out += "\nPage  Start   End     Length  Kind         Label\n";
    for (const CMapRange& range : section.Ranges) {
      const uint32_t start = ShownAddress(range);
      std::snprintf(line, sizeof(line), "%4s  0x%04lX  0x%04lX  %6lu  %-11s", PageText(section, range.Page).c_str(),
                    static_cast<unsigned long>(start), static_cast<unsigned long>((start + range.Length - 1) & 0xFFFF),
                    static_cast<unsigned long>(range.Length), range.Rewritten ? "overwritten" : "written");
      out += line;
      if (range.Label) {
        out += "  ";
        out += LabelName(range.Label);
      }
      while (!out.empty() && out.back() == ' ') out.pop_back();
      out += '\n';
    }
  }
  return out;
}

// ---- SVG -------------------------------------------------------------------------------------

constexpr int kLeft = 90;            // the page numbers before the bars
constexpr int kBarWidth = 800;
constexpr int kBarHeight = 24;
constexpr int kWidth = kLeft + kBarWidth + 190;  // the counts after them
constexpr int kLabelRowHeight = 14;
constexpr int kScaleHeight = 12;     // the addresses above a bar
constexpr int kMaxLabelRows = 6;
constexpr double kCharWidth = 6.6;   // of the 11 px monospace labels
const char kFreeColour[] = "#e4e4e4";
const char kWrittenColour[] = "#2f6fd0";
const char kRewrittenColour[] = "#d62828";

std::string Escaped(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '&') out += "&amp;";
    else if (c == '<') out += "&lt;";
    else if (c == '>') out += "&gt;";
    else if (c == '"') out += "&quot;";
    else if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7F) out += '?';
    else out += c;
  }
  return out;
}

std::string Number(double value) {
  char text[32];
  std::snprintf(text, sizeof(text), "%.2f", value);
  std::string out = text;
  while (out.back() == '0') out.pop_back();
  if (out.back() == '.') out.pop_back();
  return out;
}

void Element(std::string& out, const char* format, ...) __attribute__((format(printf, 2, 3)));
void Element(std::string& out, const char* format, ...) {
  char text[512];
  va_list arguments;
  va_start(arguments, format);
  std::vsnprintf(text, sizeof(text), format, arguments);
  va_end(arguments);
  out += text;
}

std::string RangeCaption(const CMapRange& range) {
  if (range.Label) return LabelName(range.Label);
  char text[16];
  std::snprintf(text, sizeof(text), "0x%04lX", static_cast<unsigned long>(ShownAddress(range)));
  return text;
}

// One page: its number, its bar with the ranges drawn in, the counts, and
// the ranges' captions in rows below, each in the first row where it does
// not run into the caption before it (those that find none are left out:
// the text map lists every range). Returns the height taken.
int PageRow(std::string& out, const CMapSection& section, size_t index, const CMapPage& page, int top) {
  // The Z80 addresses of the bar's ends, where its first range was written.
  for (const CMapRange& range : section.Ranges) {
    if (range.Page != page.Number) continue;
    const uint32_t base = (range.Address - range.Offset) & 0xFFFF;
    Element(out, "<text x=\"%d\" y=\"%d\" font-size=\"10\" fill=\"#606060\">0x%04lX</text>\n", kLeft, top + 9,
            static_cast<unsigned long>(base));
    Element(out,
            "<text x=\"%d\" y=\"%d\" font-size=\"10\" fill=\"#606060\" text-anchor=\"end\">0x%04lX</text>\n",
            kLeft + kBarWidth, top + 9, static_cast<unsigned long>((base + page.Size - 1) & 0xFFFF));
    break;
  }
  top += kScaleHeight;
  const std::string number = section.Device ? "page " + std::to_string(page.Number) : "64 KiB";
  Element(out, "<text x=\"10\" y=\"%d\" font-size=\"13\">%s</text>\n", top + kBarHeight / 2 + 5, number.c_str());
  Element(out,
          "<rect class=\"page\" data-section=\"%lu\" data-page=\"%d\" data-size=\"%lu\" x=\"%d\" y=\"%d\" "
          "width=\"%d\" height=\"%d\" fill=\"%s\" stroke=\"#606060\"/>\n",
          static_cast<unsigned long>(index), page.Number, static_cast<unsigned long>(page.Size), kLeft, top, kBarWidth, kBarHeight,
          kFreeColour);
  const double scale = static_cast<double>(kBarWidth) / page.Size;
  std::vector<double> rowEnds;
  int rows = 0;
  // The leader lines go under all captions, which a white edge keeps
  // readable where a line passes behind them.
  std::string leaders;
  std::string captions;
  for (int pass = 0; pass < 2; ++pass) {
    // The overwritten ranges are drawn over the written ones.
    for (const CMapRange& range : section.Ranges) {
      if (range.Page != page.Number || range.Rewritten != (pass == 1)) continue;
      const double x = kLeft + range.Offset * scale;
      // The smallest ranges still show.
      const double width = std::max(2.0, range.Length * scale);
      const uint32_t start = ShownAddress(range);
      Element(out, "<rect x=\"%s\" y=\"%d\" width=\"%s\" height=\"%d\" fill=\"%s\">", Number(x).c_str(), top,
              Number(width).c_str(), kBarHeight, range.Rewritten ? kRewrittenColour : kWrittenColour);
      Element(out, "<title>0x%04lX-0x%04lX, %lu bytes%s", static_cast<unsigned long>(start),
              static_cast<unsigned long>((start + range.Length - 1) & 0xFFFF),
              static_cast<unsigned long>(range.Length), range.Rewritten ? " overwritten" : "");
      out += range.Label ? ": " + Escaped(LabelName(range.Label)) : std::string();
      out += "</title></rect>\n";
    }
  }
  for (const CMapRange& range : section.Ranges) {
    if (range.Page != page.Number) continue;
    const std::string caption = Escaped(RangeCaption(range));
    const double x = kLeft + range.Offset * scale;
    const double width = RangeCaption(range).size() * kCharWidth;
    // Near the right end a caption is moved left so that it stays in the picture.
    const double textX = std::min(x, kWidth - 10 - width);
    size_t row = 0;
    while (row < rowEnds.size() && textX < rowEnds[row] + 8) ++row;
    if (row == rowEnds.size()) {
      if (row == static_cast<size_t>(kMaxLabelRows)) continue;
      rowEnds.push_back(0);
    }
    rowEnds[row] = textX + width;
    rows = std::max(rows, static_cast<int>(row) + 1);
    const int baseline = top + kBarHeight + 12 + static_cast<int>(row) * kLabelRowHeight;
    const char* colour = range.Rewritten ? kRewrittenColour : "#000000";
    Element(leaders, "<line x1=\"%s\" y1=\"%d\" x2=\"%s\" y2=\"%d\" stroke=\"%s\"/>\n", Number(x + 0.5).c_str(),
            top + kBarHeight, Number(x + 0.5).c_str(), baseline - 9, colour);
    Element(captions,
            "<text x=\"%s\" y=\"%d\" fill=\"%s\" stroke=\"#ffffff\" stroke-width=\"3\" "
            "paint-order=\"stroke\">%s</text>\n",
            Number(textX + 2).c_str(), baseline, colour, caption.c_str());
  }
  out += leaders;
  out += captions;
  Element(out, "<text x=\"%d\" y=\"%d\" font-size=\"12\">%lu used, %lu free</text>\n", kLeft + kBarWidth + 10,
          top + kBarHeight / 2 + 4, static_cast<unsigned long>(page.Used),
          static_cast<unsigned long>(page.Size - page.Used));
  return kScaleHeight + kBarHeight + 8 + rows * kLabelRowHeight + 10;
}

std::string SvgMap(const std::vector<CMapSection>& sections) {
  std::string body;
  int top = 10;
  // The legend.
  const struct {
    const char* Colour;
    const char* Text;
  } kLegend[] = {{kWrittenColour, "written"}, {kRewrittenColour, "overwritten"}, {kFreeColour, "free"}};
  int x = kLeft;
  for (const auto& item : kLegend) {
    Element(body, "<rect x=\"%d\" y=\"%d\" width=\"14\" height=\"14\" fill=\"%s\" stroke=\"#606060\"/>\n", x, top,
            item.Colour);
    Element(body, "<text x=\"%d\" y=\"%d\" font-size=\"12\">%s</text>\n", x + 20, top + 12, item.Text);
    x += 40 + static_cast<int>(std::strlen(item.Text) * 8);
  }
  top += 30;
  for (size_t s = 0; s < sections.size(); ++s) {
    const CMapSection& section = sections[s];
    Element(body, "<text x=\"10\" y=\"%d\" font-size=\"14\" font-weight=\"bold\">%s</text>\n", top + 14,
            Escaped(SectionTitle(section)).c_str());
    top += 26;
    for (const CMapPage& page : section.Pages) top += PageRow(body, section, s, page, top);
    top += 10;
  }
  std::string out;
  Element(out,
          "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%d\" height=\"%d\" viewBox=\"0 0 %d %d\" "
          "font-family=\"monospace\" font-size=\"11\">\n",
          kWidth, top, kWidth, top);
  Element(out, "<rect width=\"%d\" height=\"%d\" fill=\"#ffffff\"/>\n", kWidth, top);
  out += body;
  out += "</svg>\n";
  return out;
}

bool EndsWithSvg(const char* name) {
  const size_t length = std::strlen(name);
  if (length < 4) return false;
  const char* end = name + length - 4;
  return end[0] == '.' && (end[1] | 0x20) == 's' && (end[2] | 0x20) == 'v' && (end[3] | 0x20) == 'g';
}

}  // namespace

void WriteMemoryMap() {
  const std::vector<CMapSection> sections = CollectSections();
  const std::string text = EndsWithSvg(MemoryMapFileName) ? SvgMap(sections) : TextMap(sections);
  CFile file;
  OpenTextFile(file, MemoryMapFileName);
  file.Write(text.data(), text.size());
  CloseTextFile(file, MemoryMapFileName);
}
