#pragma once
// A print server of the test's own: a private cupsd at the tests' print socket
// (privatePrintServerSocket) with one raw queue, whose small backend copies each job to a file.

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <functional>

namespace testing_support {

// Polls `ready` every 50 ms for up to `ms` milliseconds; whether it became true.
bool waitFor(const std::function<bool()>& ready, int ms);

class PrintServer {
  public:
    PrintServer() = default;
    PrintServer(const PrintServer&) = delete;
    PrintServer& operator=(const PrintServer&) = delete;
    ~PrintServer();
    // Starts the server and adds the queue `queue`, whose jobs land in jobFile(). Empty on success,
    // else what went wrong.
    QString start(const QString& queue);
    QString jobFile() const { return dir_.path() + "/out/job.pdf"; }

  private:
    QTemporaryDir dir_;
    QProcess server_;
};

}  // namespace testing_support
