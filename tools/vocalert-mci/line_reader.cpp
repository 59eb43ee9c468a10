#include "line_reader.h"

#include <QMetaObject>

#include <iostream>
#include <string>

LineReader::LineReader() = default;

LineReader::~LineReader() {
    // The program ends only after the input has ended, so the thread has finished too.
    if (thread_.joinable()) {
        thread_.join();
    }
}

void LineReader::start() {
    // std::cin flushes std::cout before each read; the GUI thread writes std::cout, so
    // the reading thread must not touch it.
    std::cin.tie(nullptr);
    thread_ = std::thread([this] {
        std::string line;
        while (std::getline(std::cin, line)) {
            if (!line.empty() && line.back() == '\r') {
                line.pop_back();
            }
            const QString text = QString::fromUtf8(line);
            QMetaObject::invokeMethod(
                this, [this, text] { emit lineRead(text); }, Qt::QueuedConnection);
        }
        QMetaObject::invokeMethod(
            this, [this] { emit inputEnded(); }, Qt::QueuedConnection);
    });
}
