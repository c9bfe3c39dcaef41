// velvora-demo-site: the demo site as a console program for the run command, end-to-end tests and
// benchmarks. It prints the site's origin and the addresses of its demo pages, then "ready", and
// serves until it is told to stop.
#include <windows.h>

#include <fcntl.h>
#include <io.h>

#include <atomic>
#include <charconv>
#include <cstdio>
#include <string>
#include <string_view>
#include <thread>

#include "site/demo_site.h"
#include "site/pages.h"

namespace {

// Goes to stdout for --help and to stderr after a message from fail. Nothing ties it to the option
// chain in main, so a new option has to be added in both places.
const char usage[] =
    "usage: velvora-demo-site [PORT] [options]\n"
    "Serves the Velvora demo site on 127.0.0.1:PORT (0 or none: a free port).\n"
    "On start it prints, one per line (LF line ends) and then flushes:\n"
    "  origin http://127.0.0.1:PORT\n"
    "  NAME URL            for every demo page (mv-all-kinds, playlist-12, fanclub-12, ...)\n"
    "  ready\n"
    "It serves until Ctrl+C, until it is killed, or until a stop condition below holds; it then\n"
    "prints \"stopped\" and exits with 0 (2 on a bad option, 1 when the port cannot be used).\n"
    "\n"
    "options:\n"
    "  --port N               same as PORT\n"
    "  --latency KIND=MS      wait before answering requests of KIND: page, videoinfo, playlist,\n"
    "                         fanclub, media, other, or all (repeatable)\n"
    "  --bandwidth N[K|M]     media bytes per second per response (0: unlimited)\n"
    "  --link-lifetime S      a video link lives S seconds, then 403 (0: for ever)\n"
    "  --secure-media ORIGIN  media requests of another Host get a 301 to ORIGIN (https://h:port)\n"
    "  --media-size N[K|M]    every media stream has this size instead of the catalogue's\n"
    "  --fault RULE           TARGET=ACTION[xTIMES]; TARGET: a KIND, an MV id, KIND:ID or all;\n"
    "                         ACTION: refuse (close before any byte), 404, 500, hang (never "
    "answer),\n"
    "                         close-after-N (full headers, N body bytes, close), 503,\n"
    "                         503-retry-after-S (with Retry-After: S), cut-at-F (media: close "
    "where\n"
    "                         the transfer reaches the fraction F of the file, e.g. 0.4); xTIMES:\n"
    "                         only the first TIMES matching requests (repeatable; the first match\n"
    "                         applies)\n"
    "                         hostile ACTIONs: endless (no length, filler for ever), drip-MS (one\n"
    "                         byte every MS ms), hostile-BYTES (a line of left markers at the "
    "end),\n"
    "                         chunked (no length, in chunks), chunked-cut-N (cut after N bytes)\n"
    "  --media-version N      serve version N of every media stream (other bytes, ETag and\n"
    "                         Last-Modified than version 0)\n"
    "  --range-pieces N       answer a range with at most N bytes (a 206 ending before the file)\n"
    "  --ignore-if-range      answer a range whatever its If-Range names\n"
    "  --grow-playlists       every playlist lists two more MVs at its end (1001 on, not on it)\n"
    "  --media-domain NAME    domain of the video links (default velvora.test)\n"
    "  --keep-alive           keep connections open between requests (default: close after each)\n"
    "  --log-file PATH        append one tab-separated line per request (header line first)\n"
    "  --hosts-file PATH      write the hosts-file lines mapping the link hosts to 127.0.0.1\n"
    "  --print-hosts          print those lines and exit without serving\n"
    "  --ready-file PATH      write the port number to PATH once serving\n"
    "  --stop-file PATH       stop once PATH exists (checked every 100 ms)\n"
    "  --stop-on-stdin-eof    stop when standard input reaches its end (not for `cmd &` in a\n"
    "                         script, whose stdin is /dev/null)\n"
    "  --max-seconds N        stop after N seconds\n"
    "  --help                 this text\n";

// Set by the console handler and by the stdin thread, waited on by main. It stays open until the
// process ends, because the detached thread may still set it at any time.
HANDLE stopEvent = nullptr;

// Windows calls this on a thread of its own, so it only signals. TRUE keeps the default handler
// from ending the process on Ctrl+C, which leaves main time to stop the site and print "stopped".
BOOL WINAPI onConsoleControl(DWORD) {
  SetEvent(stopEvent);
  return TRUE;
}

// "64K" gives 65536 and "2m" gives 2097152; a lone "K" is an empty number and fails. Ports,
// seconds and versions are read here too, so they take the same suffixes. `value` means nothing
// after a false return.
bool parseSize(std::string_view text, unsigned long long& value) {
  unsigned long long unit = 1;
  if (!text.empty() && (text.back() == 'K' || text.back() == 'k'))
    unit = 1024, text.remove_suffix(1);
  else if (!text.empty() && (text.back() == 'M' || text.back() == 'm'))
    unit = 1024 * 1024, text.remove_suffix(1);
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  value *= unit;
  return !text.empty() && error == std::errc() && end == text.data() + text.size();
}

// Replaces the file, and binary mode keeps LF line ends as they are.
bool writeFile(const std::string& path, const std::string& text) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return false;
  const bool ok = std::fwrite(text.data(), 1, text.size(), file) == text.size();
  // fclose comes first in the expression so the file is closed even after a short write. Its
  // result counts because buffered bytes may reach the disk only then.
  return std::fclose(file) == 0 && ok;
}

// Returns the exit code so that main can write `return fail(...)`. Files that cannot be written
// end here as well, with 2 rather than 1.
int fail(const std::string& message) {
  std::fprintf(stderr, "velvora-demo-site: %s\n%s", message.c_str(), usage);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  // Lines end in LF alone, so shell scripts on the Unix side can read them as they are.
  _setmode(_fileno(stdout), _O_BINARY);
  demosite::SiteKnobs knobs;
  unsigned long long port = 0, maxSeconds = 0;
  bool keepAlive = false, printHosts = false, stopOnStdinEof = false;
  std::string logFile, hostsFile, readyFile, stopFile;

  // Options take effect in order and the first bad one ends the program, so --help is honoured
  // only if the arguments before it were good.
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    // Moves `i` on, so the loop does not read the value as an option: for "--port 8080" at 1, the
    // next pass starts at 3. The argument is taken as it is, even if it begins with a dash. With
    // none left, `out` is untouched.
    auto value = [&](std::string& out) {
      if (i + 1 >= argc) return false;
      out = argv[++i];
      return true;
    };
    std::string v;
    if (arg == "--help" || arg == "-h" || arg == "/?") {
      std::fputs(usage, stdout);
      return 0;
    } else if (!arg.starts_with("-") && i == 1) {
      // A bare number is a port only as the first argument; later it is an unknown option. The
      // limit makes the cast to unsigned short at site.start lossless.
      if (!parseSize(arg, port) || port > 65535) return fail("bad port: " + std::string(arg));
    } else if (arg == "--port") {
      if (!value(v) || !parseSize(v, port) || port > 65535) return fail("bad port");
    } else if (arg == "--latency") {
      if (!value(v) || !demosite::parseLatency(v, knobs)) return fail("bad latency: " + v);
    } else if (arg == "--bandwidth") {
      if (!value(v) || !parseSize(v, knobs.mediaBytesPerSecond)) return fail("bad bandwidth: " + v);
    } else if (arg == "--link-lifetime") {
      unsigned long long seconds = 0;
      // Checked in 64 bits before the narrowing below, so a huge number is refused instead of
      // being cut to a small one.
      if (!value(v) || !parseSize(v, seconds) || seconds > 86400)
        return fail("bad link lifetime: " + v);
      knobs.linkLifetimeSeconds = static_cast<unsigned>(seconds);
    } else if (arg == "--secure-media") {
      // Only the prefix is checked here; the rest of the origin is passed on as given.
      if (!value(knobs.secureMediaOrigin) || !knobs.secureMediaOrigin.starts_with("https://"))
        return fail("bad secure media origin: " + knobs.secureMediaOrigin);
    } else if (arg == "--media-size") {
      if (!value(v) || !parseSize(v, knobs.mediaSizeOverride)) return fail("bad media size: " + v);
    } else if (arg == "--fault") {
      // A missing value counts as a malformed rule. Rules keep their order on the command line,
      // which matters because the first match applies: a narrow rule must precede a broad one such
      // as "all=refuse".
      const auto rule = value(v) ? demosite::parseFaultRule(v) : std::nullopt;
      if (!rule) return fail("bad fault: " + v);
      knobs.faults.push_back(*rule);
    } else if (arg == "--media-version") {
      unsigned long long version = 0;
      if (!value(v) || !parseSize(v, version) || version > 1000000)
        return fail("bad media version: " + v);
      knobs.mediaVersion = static_cast<int>(version);
    } else if (arg == "--range-pieces") {
      if (!value(v) || !parseSize(v, knobs.rangePieceBytes)) return fail("bad range pieces: " + v);
    } else if (arg == "--ignore-if-range") {
      knobs.ignoreIfRange = true;
    } else if (arg == "--grow-playlists") {
      knobs.growPlaylists = true;
    } else if (arg == "--media-domain") {
      if (!value(knobs.mediaDomain)) return fail("missing domain");
    } else if (arg == "--keep-alive") {
      keepAlive = true;
    } else if (arg == "--log-file") {
      if (!value(logFile)) return fail("missing log file");
    } else if (arg == "--hosts-file") {
      if (!value(hostsFile)) return fail("missing hosts file");
    } else if (arg == "--print-hosts") {
      printHosts = true;
    } else if (arg == "--ready-file") {
      if (!value(readyFile)) return fail("missing ready file");
    } else if (arg == "--stop-file") {
      if (!value(stopFile)) return fail("missing stop file");
    } else if (arg == "--stop-on-stdin-eof") {
      stopOnStdinEof = true;
    } else if (arg == "--max-seconds") {
      if (!value(v) || !parseSize(v, maxSeconds)) return fail("bad seconds: " + v);
    } else {
      return fail("unknown option: " + std::string(arg));
    }
  }

  // Built after the loop because --media-domain may stand anywhere among the options.
  // --print-hosts leaves before the hosts file is written, so giving both only prints.
  const std::string hosts = demosite::hostsFileText(knobs.mediaDomain);
  if (printHosts) {
    std::fputs(hosts.c_str(), stdout);
    return 0;
  }
  if (!hostsFile.empty() && !writeFile(hostsFile, hosts)) return fail("cannot write " + hostsFile);

  // Manual reset and initially unset: once signalled it stays so, and a Ctrl+C during start-up is
  // still seen by the wait loop. It must exist before the handler that uses it is registered.
  stopEvent = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  SetConsoleCtrlHandler(onConsoleControl, TRUE);

  demosite::DemoSite site(knobs);
  // Keep-alive and the log file are set before start, so they already hold for the first request.
  site.setKeepAlive(keepAlive);
  if (!logFile.empty() && !site.log().openFile(logFile)) return fail("cannot write " + logFile);
  // False for a taken port, and also for a media domain the site cannot use.
  if (!site.start(static_cast<unsigned short>(port))) {
    std::fprintf(stderr, "velvora-demo-site: cannot listen on 127.0.0.1:%llu\n", port);
    return 1;
  }

  // Printed only after start, since with port 0 the real port is not known earlier.
  std::printf("origin %s\n", site.origin().c_str());
  for (const auto& page : demosite::demoPages())
    std::printf("%s %s\n", page.name.c_str(), site.url(page.path).c_str());
  std::printf("ready\n");
  // Output to a pipe is buffered in full, so without this flush a script waiting for "ready" would
  // not see it while the site serves.
  std::fflush(stdout);
  // Holds the port in use rather than the one asked for, so a script that passed 0 can read it
  // here.
  if (!readyFile.empty()) writeFile(readyFile, std::to_string(site.port()) + "\n");

  if (stopOnStdinEof) {
    // Blocks in ReadFile for the whole run; the process ends without joining it.
    std::thread([] {
      HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
      char buffer[256];
      DWORD read = 0;
      // The input itself is thrown away. A file or console ends with a read of zero bytes, a
      // closed pipe with a failed ReadFile; both leave the loop.
      while (ReadFile(input, buffer, sizeof buffer, &read, nullptr) && read > 0) {
      }
      // The thread touches nothing of main's but this global, so it can outlast main's local
      // variables.
      SetEvent(stopEvent);
    }).detach();
  }

  // Counted from after "ready", not from program start; 0 means no limit. With 30 seconds at tick
  // 5000 the deadline is 35000.
  const ULONGLONG deadline = maxSeconds ? GetTickCount64() + maxSeconds * 1000 : 0;
  // The timeout doubles as the polling interval for the stop file and the deadline, while a
  // signalled event ends the wait at once. Any other result, a failed wait included, also leaves
  // the loop.
  while (WaitForSingleObject(stopEvent, 100) == WAIT_TIMEOUT) {
    // Existence is enough, whatever the content, and a directory counts too. The file is not
    // removed, so one left from an earlier run stops the site after the first 100 ms.
    if (!stopFile.empty() && GetFileAttributesA(stopFile.c_str()) != INVALID_FILE_ATTRIBUTES) break;
    if (deadline && GetTickCount64() >= deadline) break;
  }
  // Comes before the message, so whoever reads "stopped" knows that this call has returned.
  site.stop();
  std::printf("stopped\n");
  std::fflush(stdout);
  return 0;
}
