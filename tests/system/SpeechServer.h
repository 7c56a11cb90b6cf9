#pragma once

#include <atomic>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// A stand-in for speech-dispatcher, listening on a Unix socket of the test's
// own: it answers SSIP as the real server does and keeps every text it was
// asked to say; or, silent, it takes connections and never answers a word.
class SpeechServer {
 public:
  enum class Mode { Answering, Silent };

  SpeechServer(std::filesystem::path socketPath, Mode mode);
  ~SpeechServer();
  SpeechServer(const SpeechServer&) = delete;
  SpeechServer& operator=(const SpeechServer&) = delete;

  // For SPEECHD_ADDRESS.
  std::string Address() const { return "unix_socket:" + socketPath_.string(); }

  // The texts given to SPEAK, in the order they came, as UTF-8.
  std::vector<std::string> Said();
  // Every command line, in the order they came; the silent server keeps
  // every line.
  std::vector<std::string> Commands();
  int Connections();

 private:
  struct Client;

  void Serve();
  void Take(Client& client);
  void Answer(Client& client, const std::string& line);

  std::filesystem::path socketPath_;
  Mode mode_;
  int listener_ = -1;
  int stopPipe_[2] = {-1, -1};
  std::mutex mutex_;
  std::vector<std::string> said_;
  std::vector<std::string> commands_;
  int connections_ = 0;
  std::thread thread_;
};
