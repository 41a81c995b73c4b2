#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

namespace kavtest {

// A private home for one test: every XDG folder the program asks for points into a
// fresh temporary folder, so no test touches the real home or another test's files.
//   config()  -> XDG_CONFIG_HOME   (AppDataPath lies below it)
//   common()  -> XDG_CONFIG_DIRS   (CommonAppDataPath, the seed copies)
//   data()    -> XDG_DATA_HOME     (the database folder)
//   runtime() -> XDG_RUNTIME_DIR
class TestHome {
public:
    TestHome();
    ~TestHome();
    TestHome(const TestHome&) = delete;
    TestHome& operator=(const TestHome&) = delete;

    QString root() const;
    QString config() const;
    QString common() const;
    QString data() const;
    QString runtime() const;

    // Paths of the program's own folders inside this home, each ending with "/".
    QString appDataPath() const;        // config()/KAVELINDRAS/
    QString commonAppDataPath() const;  // common()/KAVELINDRAS/
    QString documentsPath() const;      // data()/KAVELINDRAS/

private:
    QTemporaryDir m_dir;
    QList<QPair<QByteArray, QByteArray>> m_saved;
};

QByteArray readBytes(const QString& path);
void writeBytes(const QString& path, const QByteArray& bytes);  // creates parent folders

// The source tree and the build tree, for scripts, db/schema.sql and executables.
QString sourceDir();
QString buildDir();

// German locale as a German installation has it (decimal comma).
void useGermanLocale();

} // namespace kavtest
