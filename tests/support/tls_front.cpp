/*
 * Starts a Python script as a Unix process through Wine, giving it a backend port and a
 * certificate folder, and makes its CA trusted. The two sides talk through files: the constructor
 * polls one for the ports, and the destructor writes the other to end the script. A failed start
 * or trust step is recorded in failure_ instead of being thrown. Counts are fetched later by a
 * plain HTTP request to the stats port.
 */
#include "support/tls_front.h"

#include <winsock2.h>
#include <ws2tcpip.h>

#include <fstream>
#include <sstream>

#include "tls/trust_ca.h"

namespace testsupport {

namespace {

std::string windowsPath(std::string unixPath) {
  for (char& c : unixPath)
    if (c == '/') c = '\\';
  return "Z:" + unixPath;
}

// Each byte becomes one wide character, which holds for ASCII paths.
std::wstring widePath(const std::string& path) { return std::wstring(path.begin(), path.end()); }

// The whole answer of a plain request to 127.0.0.1:port.
std::string askLoopback(unsigned short port) {
  WSADATA data;
  WSAStartup(MAKEWORD(2, 2), &data);
  std::string answer;
  const SOCKET sock = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  if (sock == INVALID_SOCKET) return answer;
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(port);
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (connect(sock, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
    // HTTP/1.0 without keep-alive has the server close after its answer, and that close ends the
    // receive loop. The size less one leaves out the string's terminator.
    const char request[] = "GET / HTTP/1.0\r\n\r\n";
    send(sock, request, sizeof request - 1, 0);
    char buffer[1024];
    for (int got; (got = recv(sock, buffer, sizeof buffer, 0)) > 0;) answer.append(buffer, got);
  }
  closesocket(sock);
  return answer;
}

}  // namespace

TlsFront::TlsFront(unsigned short backendPort, double delaySeconds) {
  const std::string caDir = QV_TEST_CA_DIR;
  // One folder per front: its ports and its stop file.
  char folder[MAX_PATH] = {};
  GetTempPathA(MAX_PATH, folder);
  const std::string name = "qv-tls-" + std::to_string(GetCurrentProcessId()) + "-" +
                           std::to_string(GetTickCount64()) + "-" + std::to_string(backendPort);
  // The front is a Unix program: it is handed Unix paths.
  const std::string windowsFolder = std::string(folder) + name;
  CreateDirectoryA(windowsFolder.c_str(), nullptr);
  readyFile_ = windowsFolder + "\\ready";
  stopFile_ = windowsFolder + "\\stop";
  // Both files are opened here by their Windows names and in the script by their Unix names.
  const std::string unixReady = unixPathOf(readyFile_), unixStop = unixPathOf(stopFile_);
  std::ostringstream arguments;
  arguments << "python3 " << QV_TLS_FRONT_SCRIPT << " --backend-port " << backendPort
            << " --cert-dir " << caDir << " --delay " << delaySeconds << " --ready-file "
            << unixReady << " --stop-file " << unixStop << " --max-seconds 900";
  std::string commandLine = arguments.str();
  // Wine starts a Unix program when it is named as the application.
  const std::string python = windowsPath("/usr/bin/python3");
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION info{};
  if (!CreateProcessA(python.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                      nullptr, &startup, &info)) {
    failure_ = "python3 could not be started: " + std::to_string(GetLastError());
    return;
  }
  CloseHandle(info.hProcess);
  CloseHandle(info.hThread);
  bool ready = false;
  // 300 rounds of 100 ms make the 30 s named in the failure text.
  for (int waited = 0; waited < 300 && !ready; ++waited) {
    Sleep(100);
    // The file is opened afresh each round, so one caught half written is simply read again.
    std::ifstream file(readyFile_);
    std::string word;
    unsigned short port = 0;
    while (file >> word) {
      // Reading stops at this word, so the ports have to stand before it: "tls 5001 untrusted 5002
      // stats 5003 ready" sets all three.
      if (word == "ready") {
        ready = true;
        break;
      }
      // The number is taken even after an unknown word, which keeps the pairs in step.
      file >> port;
      if (word == "tls") port_ = port;
      if (word == "untrusted") untrusted_ = port;
      if (word == "stats") stats_ = port;
    }
  }
  // A port of 0 means it was not announced, and that counts as a failed start too.
  if (!ready || !port_ || !untrusted_ || !stats_) {
    failure_ = "the TLS front did not start within 30 s";
    return;
  }
  // The certificates exist now (the front makes them when missing).
  if (!demotls::trustCertificate(widePath(windowsPath(caDir + "/ca.der"))))
    failure_ = "the test CA could not be trusted in this prefix: " + std::to_string(GetLastError());
}

TlsFront::~TlsFront() {
  // The front polls for this file and ends.
  std::ofstream(stopFile_) << "stop\n";
}

std::string TlsFront::unixPathOf(const std::string& windowsPath) {
  const std::wstring wide = widePath(windowsPath);
  using Converter = char*(CDECL*)(const WCHAR*);
  const auto convert = reinterpret_cast<Converter>(
      GetProcAddress(GetModuleHandleA("kernel32.dll"), "wine_get_unix_file_name"));
  // This export exists only under Wine; elsewhere the path is returned unchanged.
  if (!convert) return windowsPath;
  char* unix = convert(wide.c_str());
  if (!unix) return windowsPath;
  std::string result = unix;
  // Wine allocates the name on the process heap and leaves it to the caller to free.
  HeapFree(GetProcessHeap(), 0, unix);
  return result;
}

std::string TlsFront::origin() const { return "https://127.0.0.1:" + std::to_string(port_); }

std::map<std::string, int> TlsFront::counts() const {
  std::map<std::string, int> result;
  const std::string answer = askLoopback(stats_);
  // The body begins four characters on, after the blank line. With no answer there is no such
  // mark, and the map stays empty.
  const std::size_t body = answer.find("\r\n\r\n");
  if (body == std::string::npos) return result;
  std::istringstream lines(answer.substr(body + 4));
  std::string name;
  int value = 0;
  while (lines >> name >> value) result[name] = value;
  return result;
}

}  // namespace testsupport
