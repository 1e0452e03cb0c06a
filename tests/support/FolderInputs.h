#pragma once
// What a project folder may hold beside the program's files, made for a test: the rights of a
// plain user for a test that runs as superuser, and a FIFO that tells whether the program opened
// it (opening one for reading waits until something writes to it).

#include <QByteArray>
#include <QString>

#include <atomic>
#include <map>
#include <thread>

namespace testing_support {

// While it lives, this thread holds the file rights of a plain user: files and folders whose
// modes refuse the owner are refused to it, as they are to anyone but the superuser. A test run by
// a plain user has them already. `why()` says what kept them from being had here (empty when
// held); a test that needs them skips with that reason.
class PlainUserRights {
  public:
    PlainUserRights();
    ~PlainUserRights();
    PlainUserRights(const PlainUserRights&) = delete;
    PlainUserRights& operator=(const PlainUserRights&) = delete;
    bool held() const { return why_.isEmpty(); }
    const QString& why() const { return why_; }

  private:
    QString why_;
    bool dropped_ = false;
    unsigned saved_[2] = {0, 0};
};

// While it lives, a folder the user may not write in: its mode gives no one the right to write,
// and this thread holds a plain user's rights (PlainUserRights), so the superuser is refused too.
// Its mode comes back when it ends. `held()` and `why()` as for PlainUserRights.
class UnwritableFolder {
  public:
    explicit UnwritableFolder(const QString& folder);
    ~UnwritableFolder();
    UnwritableFolder(const UnwritableFolder&) = delete;
    UnwritableFolder& operator=(const UnwritableFolder&) = delete;
    bool held() const { return user_.held(); }
    const QString& why() const { return user_.why(); }

  private:
    QString folder_;
    int mode_ = 0;
    PlainUserRights user_;
};

// A FIFO at path, made here, and a watch that tells at once when anything opens it for reading:
// the watch then writes nothing and closes, so that the reader (were it waiting) gets an end of
// file and the test goes on to fail rather than hang.
class WatchedFifo {
  public:
    explicit WatchedFifo(const QString& path);
    ~WatchedFifo();
    WatchedFifo(const WatchedFifo&) = delete;
    WatchedFifo& operator=(const WatchedFifo&) = delete;
    bool made() const { return made_; }
    bool opened() const { return opened_; }

  private:
    QString path_;
    bool made_ = false;
    std::atomic<bool> opened_{false};
    std::atomic<bool> done_{false};
    std::thread watch_;
};

// Makes a file of these bytes in folder under a name given as bytes, which need not be UTF-8
// ("BH1_K327_0\xE9.trv"): Qt's own calls cannot make such a name. False when it cannot be made.
bool writeFileNamed(const QString& folder, const QByteArray& name, const QByteArray& bytes);

// What a folder holds (not its folders' contents), each entry by its name as the file system
// gives it, read without the program's help: a file by the SHA-256 of its bytes, a link by
// "link to " and its target, anything else by what it is ("folder", "other").
std::map<QByteArray, QByteArray> folderByNames(const QString& folder);

}  // namespace testing_support
