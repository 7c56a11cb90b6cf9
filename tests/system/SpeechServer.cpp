/*
 * Runs a background thread that accepts connections on a Unix socket and splits what arrives into
 * CR LF lines. In Answering mode it replies as speech-dispatcher would, recording command lines
 * and the joined SPEAK texts; in Silent mode it records every line and never replies. The
 * accessors copy the shared lists under mutex_ while the thread appends to them. The destructor
 * stops the thread through the pipe before closing anything it polls.
 */
#include "SpeechServer.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <stdexcept>

namespace {

std::string Upper(std::string text) {
  // The byte is passed as unsigned char, because toupper is undefined for the negative chars that
  // UTF-8 bytes of 0x80 and above would give.
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::toupper(c); });
  return text;
}

// The real server's answer to a command that takes no data, by its first
// words; libspeechd reads a code from 100 to 299 as success.
std::string AnswerTo(const std::string& command) {
  const std::string upper = Upper(command);
  auto startsWith = [&](const char* prefix) { return upper.rfind(prefix, 0) == 0; };
  // The match ignores case because upper is uppercased, e.g. "set self language ja" gets 201; any
  // other command gets 500, which libspeechd reads as failure.
  if (startsWith("SET") && upper.find("CLIENT_NAME") != std::string::npos) return "208 OK CLIENT NAME SET";
  if (startsWith("SET") && upper.find("LANGUAGE") != std::string::npos) return "201 OK LANGUAGE SET";
  if (startsWith("SET") && upper.find("PRIORITY") != std::string::npos) return "202 OK PRIORITY SET";
  if (startsWith("CANCEL")) return "213 OK CANCELED";
  if (startsWith("STOP")) return "210 OK STOPPED";
  if (startsWith("QUIT")) return "231 HAPPY HACKING";
  return "500 ERR INVALID COMMAND";
}

void Send(int descriptor, const std::string& text) {
  std::size_t sent = 0;
  while (sent < text.size()) {
    // MSG_NOSIGNAL turns a closed peer into an error return rather than SIGPIPE; on error the rest
    // of the text is dropped.
    ssize_t n = send(descriptor, text.data() + sent, text.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) return;
    sent += static_cast<std::size_t>(n);
  }
}

}  // namespace

struct SpeechServer::Client {
  // Set to -1 once the peer has closed, and removed at the end of that pass.
  int descriptor;
  // Bytes received that do not yet end in CR LF.
  std::string buffer;
  // Between SPEAK and the line with a lone dot: the lines of the text.
  bool receiving = false;
  std::vector<std::string> text;
};

SpeechServer::SpeechServer(std::filesystem::path socketPath, Mode mode)
    : socketPath_(std::move(socketPath)), mode_(mode) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // sun_path must also hold the terminating NUL, so the path's length must be below its size
  // before strcpy.
  if (socketPath_.string().size() >= sizeof address.sun_path) throw std::runtime_error("socket path too long");
  std::strcpy(address.sun_path, socketPath_.c_str());
  listener_ = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (listener_ < 0 || bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      listen(listener_, 8) != 0 || pipe2(stopPipe_, O_CLOEXEC) != 0) {
    if (listener_ >= 0) close(listener_);
    throw std::runtime_error("the stand-in speech server cannot listen on " + socketPath_.string());
  }
  // The thread starts only after every descriptor it polls is valid.
  thread_ = std::thread([this] { Serve(); });
}

SpeechServer::~SpeechServer() {
  (void)!write(stopPipe_[1], "x", 1);
  thread_.join();
  close(stopPipe_[0]);
  close(stopPipe_[1]);
  close(listener_);
  std::filesystem::remove(socketPath_);
}

std::vector<std::string> SpeechServer::Said() {
  std::lock_guard lock(mutex_);
  return said_;
}

std::vector<std::string> SpeechServer::Commands() {
  std::lock_guard lock(mutex_);
  return commands_;
}

int SpeechServer::Connections() {
  std::lock_guard lock(mutex_);
  return connections_;
}

void SpeechServer::Serve() {
  std::vector<Client> clients;
  for (;;) {
    // Rebuilt on each pass: index 0 is the stop pipe, 1 the listener, and from 2 the clients, so
    // watched[i] belongs to clients[i - 2].
    std::vector<pollfd> watched{{stopPipe_[0], POLLIN, 0}, {listener_, POLLIN, 0}};
    for (const Client& client : clients) watched.push_back({client.descriptor, POLLIN, 0});
    // A failed poll, such as one interrupted by a signal, is just retried.
    if (poll(watched.data(), watched.size(), -1) < 0) continue;
    // The stop is checked first, so unread input is dropped.
    if (watched[0].revents) break;
    if (watched[1].revents & POLLIN) {
      int descriptor = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
      if (descriptor >= 0) {
        // Added at the end after watched was built, so the indexes below still line up; the new
        // client is polled from the next pass.
        clients.push_back({descriptor, {}, false, {}});
        std::lock_guard lock(mutex_);
        ++connections_;
      }
    }
    for (std::size_t i = 2; i < watched.size(); ++i) {
      if (!watched[i].revents) continue;
      Client& client = clients[i - 2];
      char chunk[4096];
      ssize_t n = recv(client.descriptor, chunk, sizeof chunk, 0);
      // n == 0 means the peer closed; the entry is only marked here so that the indexes stay
      // aligned until the loop ends.
      if (n <= 0) {
        close(client.descriptor);
        client.descriptor = -1;
        continue;
      }
      client.buffer.append(chunk, static_cast<std::size_t>(n));
      Take(client);
    }
    std::erase_if(clients, [](const Client& client) { return client.descriptor < 0; });
  }
  for (const Client& client : clients) close(client.descriptor);
}

// SSIP is a line protocol: every line ends with CR LF.
void SpeechServer::Take(Client& client) {
  std::size_t end;
  // Several lines in one chunk are taken in order; a partial line waits, e.g. "STOP\r\nSPE" yields
  // "STOP" and keeps "SPE".
  while ((end = client.buffer.find("\r\n")) != std::string::npos) {
    std::string line = client.buffer.substr(0, end);
    client.buffer.erase(0, end + 2);
    if (mode_ == Mode::Answering) {
      Answer(client, line);
    } else {
      std::lock_guard lock(mutex_);
      commands_.push_back(line);
    }
  }
}

void SpeechServer::Answer(Client& client, const std::string& line) {
  // Lines of the text are not recorded as commands.
  if (client.receiving) {
    if (line != ".") {
      // A line of the text that starts with a dot has it doubled.
      client.text.push_back(line.rfind("..", 0) == 0 ? line.substr(1) : line);
      return;
    }
    std::string text;
    // Lines are joined with CR LF, e.g. "a" and "b" give "a\r\nb".
    for (std::size_t i = 0; i < client.text.size(); ++i) text += (i ? "\r\n" : "") + client.text[i];
    client.receiving = false;
    client.text.clear();
    int id = 0;
    {
      std::lock_guard lock(mutex_);
      said_.push_back(text);
      // The id is the text's 1-based place in said_, so the third text is answered "225-3" and
      // then "225 OK MESSAGE QUEUED".
      id = static_cast<int>(said_.size());
    }
    Send(client.descriptor, "225-" + std::to_string(id) + "\r\n225 OK MESSAGE QUEUED\r\n");
    return;
  }
  {
    std::lock_guard lock(mutex_);
    commands_.push_back(line);
  }
  // Any case of SPEAK starts the text; the command itself has already been recorded.
  if (Upper(line) == "SPEAK") {
    client.receiving = true;
    Send(client.descriptor, "230 OK RECEIVING DATA\r\n");
    return;
  }
  Send(client.descriptor, AnswerTo(line) + "\r\n");
}
