// zorvik_helpdoc <guide.md> <output.pdf>
//
// Typesets the operator's guide (Markdown text kept in the repository) into
// the PDF document that the tab bar's help button opens.
#include <QFile>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QSaveFile>
#include <QTextDocument>
#include <cstdio>

// Exits with 2 for a wrong argument count, with 1 when the guide cannot be read, holds nothing or
// the PDF cannot be written, and with 0 after a successful commit.
int main(int argc, char *argv[])
{
    // Laying out text needs fonts, which Qt offers only while a QGuiApplication exists.
    QGuiApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 3) {
        std::fprintf(stderr, "usage: zorvik_helpdoc <guide.md> <output.pdf>\n");
        return 2;
    }
    QFile source(args.at(1));
    if (!source.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "helpdoc: cannot read %s\n", qPrintable(args.at(1)));
        return 1;
    }
    const QString text = QString::fromUtf8(source.readAll());
    // A guide of nothing but white space counts as empty; leaving here, before the output is
    // opened, keeps a PDF from an earlier run.
    if (text.trimmed().isEmpty()) {
        std::fprintf(stderr, "helpdoc: %s is empty\n", qPrintable(args.at(1)));
        return 1;
    }

    // QSaveFile collects the data in a temporary file and replaces the target in commit().
    QSaveFile out(args.at(2));
    if (!out.open(QIODevice::WriteOnly)) {
        std::fprintf(stderr, "helpdoc: cannot write %s\n", qPrintable(args.at(2)));
        return 1;
    }
    {
        // The inner block destroys the writer before commit(), so the end of the PDF is written
        // while the device is still open.
        QPdfWriter pdf(&out);
        pdf.setTitle(QStringLiteral("Zorvik help document"));
        pdf.setCreator(QStringLiteral("Zorvik"));
        pdf.setResolution(300);
        pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(18, 18, 18, 18),
                                      QPageLayout::Millimeter));
        QTextDocument document;
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPointSizeF(10.5);
        document.setDefaultFont(font);
        document.setDefaultStyleSheet(QStringLiteral("h1 { color: #1B5FAF; } h2 { color: #1B5FAF; }"));
        document.setMarkdown(text);
        document.print(&pdf);
    }
    if (!out.commit()) {
        std::fprintf(stderr, "helpdoc: cannot write %s\n", qPrintable(args.at(2)));
        return 1;
    }
    return 0;
}
