#include "platform/system/desktop/XErrors.h"

#include <X11/Xlib.h>
#include <X11/Xproto.h>
#include <unistd.h>

#include <cstdio>

namespace {

// SDL wakes its own event wait by sending an event to one of the program's
// windows; one that the server handles after that window has gone fails.
bool IsWakeupToClosedWindow(const XErrorEvent& error) {
  return error.error_code == BadWindow && error.request_code == X_SendEvent;
}

int ReportXError(Display* display, XErrorEvent* error) {
  if (IsWakeupToClosedWindow(*error)) return 0;
  char text[256] = "";
  XGetErrorText(display, error->error_code, text, sizeof text);
  // u8 literals stay UTF-8, as standard error takes them.
  std::fprintf(stderr, reinterpret_cast<const char*>(u8"sketch: X のエラーを無視しました: %s (要求 %d.%d、リソース 0x%lx)\n"),
               text, error->request_code, error->minor_code, error->resourceid);
  return 0;
}

// Xlib ends the process once this returns, so it never does.
int EndWithTheSession(Display*) {
  static const char8_t kLine[] = u8"sketch: ディスプレイとの接続が切れました。セッションは終わっています\n";
  ssize_t ignored = write(STDERR_FILENO, kLine, sizeof kLine - 1);
  (void)ignored;
  _exit(0);
}

}  // namespace

void KeepXErrorsNonFatal() {
  XSetErrorHandler(ReportXError);
  XSetIOErrorHandler(EndWithTheSession);
}
