/*
 * Builds the fixed demonstration setup: the user, the group separators, and areas filled with
 * generated messages. makeDemoSetup walks kPlans with one seeded Dice and one MSGID serial, so a
 * build produces the same areas on every run. For each plan it draws threading, sender and
 * addressee, kludge lines, quoted and generated body text, and tear and origin lines, then derives
 * lastread from the read percentage. The charset echoes come next: makeCharsetArea builds them
 * from fixed message tables, encodes the text into each area's charset and continues the same
 * serial. keepUnreadMailUnreceived runs on each area once its lastread is known.
 */
#include "tools/mkdemo/demoareas.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <random>
#include <set>
#include <span>
#include <string_view>

#include "common/codepage.h"
#include "editor/msgbase/msgbase.h"
#include "editor/msgbase/msgrecord.h"
#include "editor/tui/cp437.h"

namespace {

// Raw engine output only: the distributions of the standard library differ
// between implementations, the engine itself does not.
class Dice {
 public:
  // For a given seed, the output sequence of mt19937 is fixed by the C++ standard.
  explicit Dice(std::uint32_t seed) : engine_(seed) {}
  // A number in 0..n-1.
  int below(int n) { return static_cast<int>(engine_() % static_cast<std::uint32_t>(n)); }
  // True for the rolls 0..percent-1, so chance(55) is true for 55 of the 100 possible rolls.
  bool chance(int percent) { return below(100) < percent; }
  // Takes N from the array's type, so a table can gain entries without any other change.
  template <typename T, std::size_t N>
  const T& pick(const T (&table)[N]) { return table[below(static_cast<int>(N))]; }

 private:
  std::mt19937 engine_;
};

struct Person {
  const char* name;
  const char* address;
};

// Writers of generated messages. An address may carry a ".point" suffix, which netNode,
// withoutPoint and pointOf take apart.
constexpr Person kPeople[] = {
    {"Harald Voss", "2:240/2188"},      {"Ingrid Salo", "2:221/6"},
    {"Tomas Reinholt", "2:280/464"},    {"Beatrix Kowal", "2:480/127"},
    {"Milan Dvorak", "2:420/2"},        {"Odile Ferrand", "2:320/119"},
    {"Pieter de Wit", "2:280/5555"},    {"Sven Lindahl", "2:203/0"},
    {"Carla Montes", "2:341/66"},       {"Greg Whitlow", "1:261/38"},
    {"Lorna McBride", "1:154/10"},      {"Rafael Okafor", "3:640/384"},
    {"Anneke Visser", "2:280/2030.3"},  {"Dmitri Orlov", "2:5020/1042"},
    {"Jean Paquet", "1:153/757"},       {"Yuki Tanabe", "3:633/280"},
};

// Subjects for new threads; replies reuse the parent's subject with "Re: " in front.
constexpr const char* kTopics[] = {
    "Tosser setup on a Raspberry Pi", "Nodelist segment for net 280",
    "Modem init strings",             "Squish base keeps growing",
    "Packing netmail with crash flag", "Echomail dupes after a restore",
    "Binkp over IPv6",                "Time zones in TZUTC lines",
    "Character sets: CP437 or Latin-1", "Old 386 still running a BBS",
    "Point setup questions",          "Hub down for maintenance",
    "Areafix commands",               "Origin line length",
    "Reply linking across bases",     "Backing up JAM bases",
    "Weekend meeting in Utrecht",     "New echo proposal",
    "Poll service schedule",          "Message base conversion",
};

// Body text, used in runs of consecutive entries that wrap around past the last entry.
constexpr const char* kSentences[] = {
    "I finally moved the whole system to a small board under my desk.",
    "The tosser runs from cron every ten minutes and the logs look clean.",
    "Has anyone else seen duplicate messages after restoring a backup?",
    "My uplink changed his address, so the routing file needed an update.",
    "The nodelist arrived on Friday as usual, compiled without a single warning.",
    "I keep my bases on an ext4 partition and never had a lock problem.",
    "Netmail to zone 1 takes about two days through the gateway.",
    "Remember to renumber the *.MSG area once in a while.",
    "The old modem still answers, though nobody has called it in years.",
    "Please keep quotes short; the moderator asked for it twice already.",
    "I switched the editor to CP437 and the box characters look right again.",
    "Our hub will be offline on Sunday between 10:00 and 14:00 UTC.",
    "Squish bases need the index and the data file to stay together.",
    "With JAM the lastread records are keyed by the CRC of the user name.",
    "The Hudson base is getting close to its size warning again.",
    "A point does not need a nodelist entry of its own, only a boss.",
    "Binkp sessions over IPv6 work fine here since the router update.",
    "Does anybody still run a DOS mailer in an emulator?",
    "I posted the config snippet to the file area of my node.",
    "Thanks for the hint, that fixed it on the first try.",
    "The areafix answered within a minute with the new list of echoes.",
    "Keep your origin line under 79 characters or some readers cut it.",
    "I have been reading this echo since 1994 and it is still my favourite.",
    "Weather permitting we meet at the station at eleven.",
};

// Tear lines for echo and local messages not written by the user; the last entry is a bare "---".
constexpr const char* kTearLines[] = {"--- Korvane/386 1.51.1", "--- PointEd 0.9", "--- Lnxtoss 1.3",
                                      "---"};

// "2:280/464.3" -> "280/464"; the net/node part SEEN-BY and PATH use.
std::string netNode(std::string_view addr) {
  // Without a colon, the whole text counts as net/node. Without a dot, substr with npos keeps the
  // rest of the text.
  const std::size_t colon = addr.find(':');
  std::string_view rest = colon == std::string_view::npos ? addr : addr.substr(colon + 1);
  const std::size_t dot = rest.find('.');
  return std::string(rest.substr(0, dot));
}

// Cuts at the first dot: "2:280/1027.4" becomes "2:280/1027", and an address without a point is
// returned whole.
std::string withoutPoint(std::string_view addr) {
  return std::string(addr.substr(0, addr.find('.')));
}

// Returns 0 both when there is no point and for ".0", so callers treat 0 as "no point". atoi also
// gives 0 for text that is not a number.
int pointOf(std::string_view addr) {
  const std::size_t dot = addr.find('.');
  return dot == std::string_view::npos ? 0 : std::atoi(std::string(addr.substr(dot + 1)).c_str());
}

// Takes the first character of every blank-separated word, which makes up the quote prefix: a
// three-word name yields three letters.
std::string initials(std::string_view name) {
  std::string out;
  bool start = true;
  for (char c : name) {
    if (c == ' ') {
      start = true;
    } else if (start) {
      out += c;
      start = false;
    }
  }
  return out;
}

// Writes eight lowercase hex digits, zero padded, which is the form MSGID serials use here.
std::string hex8(std::uint32_t v) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%08x", v);
  return buf;
}

// The date of message i of an area: a few messages a day from 1 September
// 2026 on, at varying hours.
std::tm dateOf(int areaIndex, int i, Dice& dice) {
  std::tm t{};
  // Each message lies about 410 minutes after the one before. Each area is shifted by a further 53
  // minutes, and up to 179 random minutes are added. Example: area 2, message 10, roll 0 gives
  // 4100 + 106 = 4206 minutes, which is day 2, hour 70 % 24 = 22 and minute 6. Every month counts
  // 30 days here, so day 30 turns into the next tm_mon with tm_mday 1.
  const int minutes = i * 410 + areaIndex * 53 + dice.below(180);
  const int day = minutes / (24 * 60);
  t.tm_year = 126;
  t.tm_mon = 8 + day / 30;
  t.tm_mday = 1 + day % 30;
  t.tm_hour = (minutes / 60) % 24;
  t.tm_min = minutes % 60;
  t.tm_sec = dice.below(60);
  return t;
}

// One generated area. group is its separator letter, and kind and format hold areakind and
// baseformat values. Plans that share a base path differ by board.
struct AreaPlan {
  const char* tag;
  const char* description;
  char group;
  int kind;
  int format;
  const char* path;
  int board;
  int messages;
  int readPercent;  // how much the user has read
};

// The order matters. areaIndex, which shifts the dates and TZUTC, follows it, and the dice are
// consumed in this order, so moving or adding a plan changes every message generated after it.
constexpr AreaPlan kPlans[] = {
    {"NETMAIL", "Netmail to and from this point", 'N', areakind::kNet, baseformat::kFido,
     "bases/netmail", 0, 24, 75},
    {"NET.ARCHIVE", "Netmail archive", 'N', areakind::kNet, baseformat::kSquish,
     "bases/netarch", 0, 14, 100},
    {"FIDO.GENERAL", "General chat for FidoNet sysops and points", 'E', areakind::kEcho,
     baseformat::kJam, "bases/fidogen", 0, 70, 40},
    {"LINUX.USER", "Running FidoNet software on Linux", 'E', areakind::kEcho,
     baseformat::kSquish, "bases/linuxusr", 0, 60, 85},
    {"R24.SYSOP", "Region 24 sysop echo", 'E', areakind::kEcho, baseformat::kHudson,
     "bases/hudson", 1, 45, 0},
    {"MODEM.TALK", "Modems, mailers and telephone lines", 'E', areakind::kEcho,
     baseformat::kFido, "bases/modem", 0, 30, 100},
    {"TECH.HELP", "Technical questions and answers", 'E', areakind::kEcho, baseformat::kHudson,
     "bases/hudson", 2, 35, 60},
    {"LOCAL.NOTES", "Private notes of this point", 'L', areakind::kLocal, baseformat::kJam,
     "bases/notes", 0, 10, 100},
    {"LOCAL.BBS", "Local board announcements", 'L', areakind::kLocal, baseformat::kHudson,
     "bases/hudson", 3, 12, 50},
};

// UTF-8 source text to ISO 8859-1 bytes: the Latin-1 area stores its text
// the way a Western European sender's editor wrote it. Latin-1 is the first
// 256 code points, so each decoded character is its own byte; only
// characters of Latin-1 are used in the table below.
std::string latin1(std::string_view utf8) {
  std::string out;
  for (std::size_t i = 0; i < utf8.size();) {
    char32_t u = 0;
    const std::size_t n = tui::decodeUtf8(utf8, i, u);
    // A byte that fails to decode (n == 0) or a code point of 0x100 or above becomes '?'. Stepping
    // one byte on failure keeps the loop moving through bad input.
    out += n != 0 && u < 0x100 ? static_cast<char>(u) : '?';
    i += n != 0 ? n : 1;
  }
  return out;
}

// parent is the index of an earlier entry in the same table, or -1 for a thread start. body holds
// up to four lines; null entries are skipped.
struct ForeignMessage {
  const char* from;
  const char* address;
  const char* to;
  const char* subject;
  int parent;
  const char* body[4];
};

// A small German and French echo whose senders write ISO 8859-1 and say so
// with a CHRS line, so the charset maps have something to translate.
constexpr ForeignMessage kLatinMessages[] = {
    {"Jürgen Weiß", "2:240/5832", "All", "Grüße aus Köln", -1,
     {"Schöne Grüße an alle Leser dieser Echo!", "Die Straßenbahn fährt heute wieder pünktlich.",
      "Übrigens: das Treffen ist am Sonnabend.", nullptr}},
    {"Hélène Dubois", "2:320/219", "Jürgen Weiß", "Re: Grüße aus Köln", 0,
     {"Merci Jürgen, ça fait plaisir.", "Je viendrai peut-être à la réunion, si le train est à l'heure.",
      nullptr, nullptr}},
    {"José Núñez", "2:341/14", "All", "Año nuevo en la red", -1,
     {"¡Feliz año nuevo a todos!", "El nodo de Málaga sigue en línea después de la mudanza.", nullptr, nullptr}},
    {"Åsa Öberg", "2:203/412", "José Núñez", "Re: Año nuevo en la red", 2,
     {"Gott nytt år från Göteborg!", "Här är det kallt, minus tolv grader.", nullptr, nullptr}},
    {"Jürgen Weiß", "2:240/5832", "Hélène Dubois", "Café-Treffen à Paris", 1,
     {"Hélène, wir könnten uns im Café an der Gare de l'Est treffen.", "Ich bringe die Disketten mit.",
      nullptr, nullptr}},
    {"Hélène Dubois", "2:320/219", "Mara Lindqvist", "Question sur les points", -1,
     {"Bonjour Mara, ton point reçoit-il bien le courrier de la région 24 ?", "Amitiés de Lyon.", nullptr,
      nullptr}},
    {"Mara Lindqvist", "2:280/1027.4", "Hélène Dubois", "Re: Question sur les points", 5,
     {"Ja, alles kommt an. Danke für die Nachfrage!", nullptr, nullptr, nullptr}},
    {"Åsa Öberg", "2:203/412", "All", "Sonderzeichen: ä ö ü ß é è ñ", -1,
     {"Test der Zeichen: äöü ÄÖÜ ß éèêë àâ ç ñ å ø æ ¿ ¡ « » £ ° ±",
      "Wenn das hier richtig aussieht, stimmt die Übersetzung.", nullptr, nullptr}},
    {"Jürgen Weiß", "2:240/5832", "Åsa Öberg", "Re: Sonderzeichen: ä ö ü ß é è ñ", 7,
     {"Bei mir sieht alles richtig aus, auch das ß und die « Anführungszeichen ».", nullptr, nullptr,
      nullptr}},
    {"Hélène Dubois", "2:320/219", "Jürgen Weiß", "Re: Café-Treffen à Paris", 4,
     {"D'accord pour le café, Jürgen. Samedi à 15 h ?", "À bientôt !", nullptr, nullptr}},
};

// The Received bit says the addressee has read a message; mail to the user
// behind the lastread has not been read yet, so a tosser stored it without.
void keepUnreadMailUnreceived(DemoArea& area, const std::string& user) {
  // Starts at lastread, with a negative value clamped to 0, so only messages from that index on
  // lose kRcv. With 24 messages and lastread 18, messages 18 to 23 addressed to the user are
  // cleared, and earlier ones keep their attributes.
  for (std::size_t i = static_cast<std::size_t>(std::max(area.lastread, 0)); i < area.messages.size(); ++i)
    if (area.messages[i].to == user) area.messages[i].attr &= ~attr::kRcv;
}

// Code page 866 bytes, what DOS points in Russia write: through the
// editor's own glyph table of that page, which the reader uses too.
std::string cp866(std::string_view utf8) {
  // The display code page is global state. It is switched to 866 only for this conversion and set
  // back to the caller's page afterwards.
  const CodePage shown = displayCodePage();
  setDisplayCodePage(CodePage::k866);
  std::string out = tui::utf8ToCp437(utf8);
  setDisplayCodePage(shown);
  return out;
}

// Identity encoder for the UTF-8 echo, so that makeCharsetArea can handle every charset the same
// way.
std::string asWritten(std::string_view utf8) { return std::string(utf8); }

// Russian mail as it arrives today: one echo written in UTF-8, one in the
// DOS code page, each saying so with its CHRS line.
constexpr ForeignMessage kUtf8Messages[] = {
    {"Нина Соколова", "2:5020/846", "All", "Привет всем из Москвы", -1,
     {"Добрый день, друзья!", "Пишу в UTF-8: ёжик, щука, «кавычки» и тире — вот так.",
      "Кто ещё читает эху с Linux?", nullptr}},
    {"Дмитрий Орлов", "2:5020/1042", "Нина Соколова", "Re: Привет всем из Москвы", 0,
     {"Привет, Нина! Читаю с Linux, всё видно правильно.", nullptr, nullptr, nullptr}},
    {"Mara Lindqvist", "2:280/1027.4", "Нина Соколова", "Re: Привет всем из Москвы", 0,
     {"Hello Nina, your letters arrive fine here in Holland.", nullptr, nullptr, nullptr}},
    {"Олег Петров", "2:5030/115", "All", "Новый нодлист", -1,
     {"Свежий нодлист лежит на станции 2:5030/115.", "Файл NODELIST.Z51, запрашивайте.", nullptr, nullptr}},
    {"Нина Соколова", "2:5020/846", "Олег Петров", "Re: Новый нодлист", 3,
     {"Спасибо, Олег, уже забрала.", nullptr, nullptr, nullptr}},
    {"Андрей Белов", "2:5010/12", "All", "Погода в Петербурге", -1,
     {"У нас опять дождь и ветер с залива.", "Зато связь по ночам отличная.", nullptr, nullptr}},
    {"Дмитрий Орлов", "2:5020/1042", "Андрей Белов", "Re: Погода в Петербурге", 5,
     {"В Москве снег, минус пять.", nullptr, nullptr, nullptr}},
    {"Нина Соколова", "2:5020/846", "Mara Lindqvist", "Вопрос про пойнты", -1,
     {"Mara, как у вас в Голландии настраивают пойнты?", "Ответь, если будет время.", nullptr, nullptr}},
    {"Андрей Белов", "2:5010/12", "Дмитрий Орлов", "Re: Погода в Петербурге", 6,
     {"Завидую, Дмитрий. Хочется настоящей зимы.", nullptr, nullptr, nullptr}},
    {"Олег Петров", "2:5030/115", "All", "Эхотаг и правила", -1,
     {"Напоминаю: в эхе пишем по-русски или по-английски.", "Цитируйте коротко.", nullptr, nullptr}},
};

// As in the other tables, each parent index refers to an entry that appears earlier in the table.
constexpr ForeignMessage kCp866Messages[] = {
    {"Игорь Волков", "2:5020/52", "All", "Модем на 33600", -1,
     {"Купил новый модем, держит связь на 33600.", "Кто знает хорошую строку инициализации?", nullptr,
      nullptr}},
    {"Нина Соколова", "2:5020/846", "Игорь Волков", "Re: Модем на 33600", 0,
     {"Попробуй AT&F&C1&D2, у меня работает.", nullptr, nullptr, nullptr}},
    {"Игорь Волков", "2:5020/52", "Нина Соколова", "Re: Модем на 33600", 1,
     {"Спасибо, Нина! Теперь всё стабильно.", nullptr, nullptr, nullptr}},
    {"Сергей Ким", "2:5030/20", "All", "Мейлер под DOS", -1,
     {"Какой мейлер посоветуете для DOS?", "Нужен простой, с поддержкой EMSI.", nullptr, nullptr}},
    {"Игорь Волков", "2:5020/52", "Сергей Ким", "Re: Мейлер под DOS", 3,
     {"Бери любой с EMSI, главное правильно настроить порт.", nullptr, nullptr, nullptr}},
    {"Андрей Белов", "2:5010/12", "Сергей Ким", "Re: Мейлер под DOS", 3,
     {"Согласен с Игорем. И не забудь про FOSSIL.", nullptr, nullptr, nullptr}},
    {"Сергей Ким", "2:5030/20", "All", "Спасибо всем", -1,
     {"Всё заработало, спасибо за советы!", nullptr, nullptr, nullptr}},
    {"Нина Соколова", "2:5020/846", "All", "Шум на линии", -1,
     {"По вечерам на линии сильный шум.", "Соединение рвётся через пять минут.", nullptr, nullptr}},
    {"Игорь Волков", "2:5020/52", "Нина Соколова", "Re: Шум на линии", 7,
     {"Позвони на станцию, пусть проверят кабель.", nullptr, nullptr, nullptr}},
    {"Нина Соколова", "2:5020/846", "Игорь Волков", "Re: Шум на линии", 8,
     {"Проверили, был плохой контакт. Теперь тихо.", nullptr, nullptr, nullptr}},
};

// An echo whose mail is written in one charset, named by a CHRS line.
struct CharsetAreaPlan {
  const char* tag;
  const char* description;
  char group;
  int format;
  const char* path;
  // The complete CHRS kludge text, added unchanged to the control lines of every message.
  const char* chrs;
  const char* origin;
  // Converts the UTF-8 source text of names, subjects, body lines and the origin into the bytes
  // the area stores. Addresses are not passed through it.
  std::string (*encode)(std::string_view);
  const ForeignMessage* messages;
  std::size_t count;
  // The first unread index is given directly instead of being derived from a percentage.
  int lastread;
};

DemoArea makeCharsetArea(const CharsetAreaPlan& plan, const DemoUser& user, std::uint32_t& serial) {
  DemoArea area;
  area.tag = plan.tag;
  area.description = plan.description;
  area.group = plan.group;
  area.kind = areakind::kEcho;
  area.format = plan.format;
  area.path = plan.path;
  int i = 0;
  for (const ForeignMessage& lm : std::span(plan.messages, plan.count)) {
    DemoMessage m;
    m.from = plan.encode(lm.from);
    m.orig = lm.address;
    m.to = plan.encode(lm.to);
    // Every message is addressed to the user's boss, the node this point's echomail goes to.
    m.dest = user.boss;
    m.subject = plan.encode(lm.subject);
    m.parent = lm.parent;
    m.written = std::tm{};
    m.written.tm_year = 126;
    m.written.tm_mon = 10;
    // Messages are three days apart in month index 10, each one hour and five minutes later in the
    // day than the one before.
    m.written.tm_mday = 2 + i * 3;
    m.written.tm_hour = 8 + i;
    m.written.tm_min = 5 * i;
    m.attr = m.from == user.name ? (attr::kLoc | attr::kSnt) : attr::kRcv;
    m.control.push_back("MSGID: " + m.orig + " " + hex8(serial));
    // The serial is shared with makeDemoSetup and grows by 0x1d3 for each message, so MSGIDs
    // differ across all areas.
    serial += 0x1d3u;
    if (m.parent >= 0) {
      // The parent must already be in area.messages, which the backward-pointing table indexes
      // ensure. Its MSGID text after "MSGID: " becomes the REPLY.
      for (const std::string& c : area.messages[static_cast<std::size_t>(m.parent)].control)
        if (c.rfind("MSGID: ", 0) == 0) m.control.push_back("REPLY: " + c.substr(7));
    }
    m.control.push_back(plan.chrs);
    for (const char* line : lm.body)
      if (line) m.body.push_back(plan.encode(line));
    m.body.push_back("");
    m.body.push_back("--- PointEd 0.9");
    m.body.push_back(" * Origin: " + plan.encode(plan.origin) + " (" + m.orig + ")");
    const std::string from = netNode(m.orig);
    // The boss 280/1027 always appears in SEEN-BY and PATH. A message from the boss itself lists
    // it only once.
    m.body.push_back(from == "280/1027" ? "SEEN-BY: 280/1027" : "SEEN-BY: 280/1027 " + from);
    m.body.push_back("\x01PATH: " + (from == "280/1027" ? from : from + " 280/1027"));
    area.messages.push_back(std::move(m));
    ++i;
  }
  // lastread must be set before keepUnreadMailUnreceived runs, because that function starts at it.
  area.lastread = plan.lastread;
  keepUnreadMailUnreceived(area, user.name);
  area.fullList = true;
  return area;
}

// The Latin-1 echo comes last in the echomail group; the two Russian echoes
// have a group of their own at the end, so nothing before them moves.
const CharsetAreaPlan kCharsetPlans[] = {
    {"TREFFPUNKT", "German and French chat, written in Latin-1", 'E', baseformat::kJam, "bases/treff",
     "CHRS: LATIN-1 2", "Café Fido", latin1, kLatinMessages, std::size(kLatinMessages), 3},
    {"RU.FIDO", "Russian chat, written in UTF-8", 'R', baseformat::kJam, "bases/rufido", "CHRS: UTF-8 4",
     "Московский пойнт", asWritten, kUtf8Messages, std::size(kUtf8Messages), 4},
    {"RU.MODEM", "Russian modem talk, written in CP866", 'R', baseformat::kFido, "bases/rumodem",
     "CHRS: CP866 2", "Модемная станция", cp866, kCp866Messages, std::size(kCp866Messages), 3},
};

}  // namespace

DemoSetup makeDemoSetup() {
  DemoSetup s;
  s.user = {"Mara Lindqvist", "2:280/1027.4", "2:280/1027"};
  s.separators = {{'N', "Netmail"}, {'E', "FidoNet echomail"}, {'L', "Local areas"}, {'R', "Russian echomail"}};
  // A fixed seed means the people, topics, threads and sentences come out the same on every run.
  Dice dice(0x4B52564Eu);
  std::uint32_t serial = 0x6a1f0000u;
  int areaIndex = 0;
  for (const AreaPlan& plan : kPlans) {
    DemoArea area;
    area.tag = plan.tag;
    area.description = plan.description;
    area.group = plan.group;
    area.kind = plan.kind;
    area.format = plan.format;
    area.path = plan.path;
    area.board = plan.board;
    if (plan.kind == areakind::kNet) area.attributes = "PVT LOC";
    const bool net = plan.kind == areakind::kNet;
    const bool echo = plan.kind == areakind::kEcho;
    for (int i = 0; i < plan.messages; ++i) {
      DemoMessage m;
      // About half of the messages answer one of the last dozen.
      const int n = static_cast<int>(area.messages.size());
      // The parent is one of the last min(n, 12) messages. With n = 5, below(5) gives 0..4, so the
      // parent is 4..0; with n = 30, the parent is 29..18.
      if (n > 0 && dice.chance(55)) m.parent = n - 1 - dice.below(n < 12 ? n : 12);
      const Person& writer = dice.pick(kPeople);
      // The user writes about 12 in 100 messages.
      const bool byUser = dice.chance(12);
      m.from = byUser ? s.user.name : writer.name;
      m.orig = byUser ? s.user.address : writer.address;
      if (m.parent >= 0) {
        const DemoMessage& p = area.messages[static_cast<std::size_t>(m.parent)];
        m.to = p.from;
        m.dest = p.orig;
        // When the parent has the same sender, the reply would go to its own writer. The sender
        // then becomes the user, or the drawn writer if the parent came from the user.
        if (m.to == m.from) {
          m.from = s.user.name == p.from ? writer.name : s.user.name;
          m.orig = s.user.name == p.from ? writer.address : s.user.address;
        }
        // "Re: " is added only once, so a reply to a reply keeps the parent's subject.
        m.subject = p.subject.rfind("Re: ", 0) == 0 ? p.subject : "Re: " + p.subject;
      } else {
        // In netmail a new thread is always meant for the user unless the user wrote it. Otherwise
        // echo threads go to All and local ones to another person. The destination is the user's
        // address, the other person's address for netmail, or the boss.
        const bool toUser = net || dice.chance(10);
        const Person& other = dice.pick(kPeople);
        m.to = toUser && m.from != s.user.name ? s.user.name : (echo ? "All" : other.name);
        m.dest = m.to == s.user.name ? s.user.address : (net ? other.address : s.user.boss);
        m.subject = dice.pick(kTopics);
      }
      // A point's netmail area holds only mail from or to its user.
      if (net && m.from != s.user.name && m.to != s.user.name) {
        m.from = s.user.name;
        m.orig = s.user.address;
      }
      // Subjects are cut to at most 71 characters.
      if (m.subject.size() > 71) m.subject.resize(71);
      m.written = dateOf(areaIndex, i, dice);
      const bool mine = m.from == s.user.name;
      m.attr = mine ? (attr::kLoc | attr::kSnt) : attr::kRcv;
      if (net) m.attr |= attr::kPvt;

      // The point is appended only when it is nonzero: "2:280/1027.4" comes back unchanged, and
      // "2:280/464" gets no ".0".
      const std::string msgid = withoutPoint(m.orig) + (pointOf(m.orig) ? "." + std::to_string(pointOf(m.orig)) : "");
      if (net) {
        // INTL carries destination and then origin without points; the point numbers go separately
        // into FMPT and TOPT, and only when they are nonzero.
        m.control.push_back("INTL " + withoutPoint(m.dest) + " " + withoutPoint(m.orig));
        if (pointOf(m.orig)) m.control.push_back("FMPT " + std::to_string(pointOf(m.orig)));
        if (pointOf(m.dest)) m.control.push_back("TOPT " + std::to_string(pointOf(m.dest)));
      }
      m.control.push_back("MSGID: " + msgid + " " + hex8(serial));
      serial += 0x1d3u;
      if (m.parent >= 0) {
        const DemoMessage& p = area.messages[static_cast<std::size_t>(m.parent)];
        for (const std::string& c : p.control)
          if (c.rfind("MSGID: ", 0) == 0) m.control.push_back("REPLY: " + c.substr(7));
      }
      m.control.push_back(mine ? "PID: Korvane/386 1.51.1+" : "PID: DemoTosser 2.0");
      m.control.push_back("CHRS: CP437 2");
      // Alternates between 0100 and 0200 with area and message index: area 0 gives 0100 for
      // message 0 and 0200 for message 1.
      m.control.push_back("TZUTC: 0" + std::to_string(1 + (areaIndex + i) % 2) + "00");

      // Greets the addressee by the first word of the name.
      const std::string greetName = m.to == "All" ? "All" : m.to.substr(0, m.to.find(' '));
      m.body.push_back("Hello " + greetName + "!");
      m.body.push_back("");
      if (m.parent >= 0) {
        const DemoMessage& p = area.messages[static_cast<std::size_t>(m.parent)];
        // Starting at index 2 skips the parent's greeting and the blank line after it. At most two
        // lines are quoted, skipping blank lines, tear lines and lines that start with a space,
        // such as origins and the parent's own quotes.
        const std::string q = " " + initials(p.from) + "> ";
        int quoted = 0;
        for (std::size_t k = 2; k < p.body.size() && quoted < 2; ++k) {
          const std::string& line = p.body[k];
          if (line.empty() || line.rfind("---", 0) == 0 || line[0] == ' ' || line.rfind(" * ", 0) == 0) continue;
          m.body.push_back(q + line);
          ++quoted;
        }
        m.body.push_back("");
      }
      // Consecutive sentences of the table, from a random start: no repeats.
      const int sentences = 2 + dice.below(4);
      const int first = dice.below(static_cast<int>(std::size(kSentences)));
      for (int k = 0; k < sentences; ++k)
        m.body.push_back(kSentences[static_cast<std::size_t>(first + k) % std::size(kSentences)]);
      m.body.push_back("");
      // Other senders sign with the first word of their name; the user's messages use a fixed
      // signature.
      m.body.push_back(mine ? "Greetings, Mara" : "Regards, " + m.from.substr(0, m.from.find(' ')));
      m.body.push_back("");
      // Netmail has no tear line. Local areas end with a tear line only, and echoes add an origin
      // line, SEEN-BY and PATH.
      if (!net) {
        m.body.push_back(mine ? "--- Korvane/386 1.51.1+" : dice.pick(kTearLines));
        if (echo) {
          m.body.push_back(" * Origin: " + std::string(mine ? "Lindqvist Point, Hamburg" : "A FidoNet system") +
                           " (" + m.orig + ")");
          const std::string from = netNode(m.orig);
          // std::set sorts the net/node entries and drops the duplicate when the sender is one of
          // the three fixed systems.
          std::set<std::string> seen{"280/1027", "5020/1042", "240/2188", from};
          std::string seenBy = "SEEN-BY:";
          for (const std::string& n : seen) seenBy += " " + n;
          m.body.push_back(seenBy);
          // PATH is a control line kept in the body together with its 0x01 prefix.
          m.body.push_back("\x01PATH: " + (from == "280/1027" ? from : from + " 280/1027"));
        }
      }
      area.messages.push_back(std::move(m));
    }
    // Integer division rounds down: 70 messages at 40 percent give lastread 28.
    area.lastread = plan.messages * plan.readPercent / 100;
    keepUnreadMailUnreceived(area, s.user.name);
    s.areas.push_back(std::move(area));
    ++areaIndex;
  }
  // The charset areas come after all plans and keep using the same serial, so their MSGIDs
  // continue the sequence.
  for (const CharsetAreaPlan& plan : kCharsetPlans) s.areas.push_back(makeCharsetArea(plan, s.user, serial));
  return s;
}
