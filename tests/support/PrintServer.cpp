/*
 * Runs a private CUPS server whose only backend copies each job to a file. Starting it lays out a
 * folder tree, writes the backend and two configuration files, launches cupsd and adds a queue
 * once its socket exists. Destruction stops the server and removes the socket.
 */
#include "support/PrintServer.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QThread>

#include "support/TarvikTest.h"

namespace testing_support {

namespace {

bool writeFile(const QString& path, const QByteArray& text) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(text) == text.size();
}

}  // namespace

// Tests the condition before the deadline, so it is tried at least once even with 0 ms, then again
// after each 50 ms pause.
bool waitFor(const std::function<bool()>& ready, int ms) {
    QDeadlineTimer deadline(ms);
    while (!ready()) {
        if (deadline.hasExpired()) return false;
        QThread::msleep(50);
    }
    return true;
}

// Returns an empty string when the queue is ready, otherwise the reason it is not.
QString PrintServer::start(const QString& queue) {
    const QString cupsd = QStandardPaths::findExecutable("cupsd", {"/usr/sbin", "/usr/bin"});
    if (cupsd.isEmpty()) return "cupsd is not installed (setup.sh installs cups-daemon)";
    const QString d = dir_.path();
    for (const char* sub : {"spool", "cache", "state", "log", "tmp", "bin/backend", "out"})
        QDir().mkpath(d + "/" + sub);
    // ServerBin points into this tree, so the server looks for its helper programs here and needs
    // the link to the installed ones.
    QFile::link("/usr/lib/cups/daemon", d + "/bin/daemon");
    const QString backend = d + "/bin/backend/copyjob";
    // With no arguments the script lists its device. For a job it reads the file named by the
    // sixth argument, or standard input without one. It writes to a ".part" name and renames it,
    // so the final name appears only after the copying ends.
    writeFile(backend,
              "#!/bin/sh\n"
              "[ $# -eq 0 ] && { echo 'direct copyjob \"Unknown\" \"Copy to file\"'; exit 0; }\n"
              "dest=\"${DEVICE_URI#copyjob:}\"\n"
              "if [ -n \"$6\" ]; then cat \"$6\" > \"$dest.part\"; else cat > \"$dest.part\"; fi\n"
              "mv \"$dest.part\" \"$dest\"\n");
    // Run as the owner, as the server runs a backend that only its owner may run.
    QFile::setPermissions(backend, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QString socket = privatePrintServerSocket();
    writeFile(d + "/cupsd.conf",
              ("Listen " + socket +
               "\nLogLevel warn\nWebInterface No\nBrowsing No\n"
               "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
               "<Location /admin>\n  Order allow,deny\n  Allow all\n</Location>\n")
                  .toUtf8());
    writeFile(d + "/cups-files.conf",
              QString("ServerRoot %1\nRequestRoot %1/spool\nCacheDir %1/cache\nStateDir %1/state\n"
                      "TempDir %1/tmp\nServerBin %1/bin\nAccessLog %1/log/access_log\n"
                      "ErrorLog %1/log/error_log\nPageLog %1/log/page_log\nSystemGroup root\n")
                  .arg(d)
                  .toUtf8());
    server_.setProcessChannelMode(QProcess::MergedChannels);
    // With -f the server stays in the foreground as a child of this process, which lets the
    // destructor stop it.
    server_.start(cupsd, {"-f", "-c", d + "/cupsd.conf", "-s", d + "/cups-files.conf"});
    if (!server_.waitForStarted(10000)) return "cupsd did not start";
    // lpadmin needs a listening server, so the queue is added only after the socket appears.
    if (!waitFor([&] { return QFileInfo::exists(socket); }, 20000))
        return "cupsd did not open its socket: " + QString::fromUtf8(server_.readAll());
    QProcess admin;
    // The raw model passes jobs to the backend without converting them.
    admin.start("lpadmin", {"-p", queue, "-E", "-v", "copyjob:" + jobFile(), "-m", "raw"});
    if (!admin.waitForFinished(20000) || admin.exitCode() != 0)
        return "lpadmin failed: " + QString::fromUtf8(admin.readAllStandardError());
    return QString();
}

PrintServer::~PrintServer() {
    if (server_.state() != QProcess::NotRunning) {
        // Asks for a normal end first and kills only after 10 seconds without one.
        server_.terminate();
        if (!server_.waitForFinished(10000)) server_.kill();
        server_.waitForFinished(5000);
    }
    QFile::remove(privatePrintServerSocket());
}

}  // namespace testing_support
