#include "runtime/message_box.h"

#include "runtime/window.h"

#include <QApplication>
#include <QCoro/QCoroSignal>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace vocalert::runtime {

namespace {

MessageBoxResponder& responder() {
    static MessageBoxResponder r;
    return r;
}

int waiting = 0;
std::vector<QPointer<QMessageBox>> realBoxes;

struct WaitingBox {
    WaitingBox() { ++waiting; }
    ~WaitingBox() { --waiting; }
    WaitingBox(const WaitingBox&) = delete;
    WaitingBox& operator=(const WaitingBox&) = delete;
};

constexpr struct {
    int code;
    QMessageBox::StandardButton standard;
} kButtons[] = {
    {ButtonOk, QMessageBox::Ok},         {ButtonYes, QMessageBox::Yes},
    {ButtonNo, QMessageBox::No},         {ButtonRetry, QMessageBox::Retry},
    {ButtonCancel, QMessageBox::Cancel},
};

QMessageBox::Icon qtIcon(BoxIcon icon) {
    switch (icon) {
    case BoxIcon::Question:
        return QMessageBox::Question;
    case BoxIcon::Exclamation:
        return QMessageBox::Warning;
    case BoxIcon::Information:
        return QMessageBox::Information;
    case BoxIcon::Error:
        return QMessageBox::Critical;
    case BoxIcon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

// The answer of a box closed without a button.
int escapeAnswer(int buttons) {
    if (buttons & ButtonCancel) {
        return ButtonCancel;
    }
    if (buttons & ButtonNo) {
        return ButtonNo;
    }
    return ButtonOk;
}

} // namespace

void setMessageBoxResponder(MessageBoxResponder r) {
    responder() = std::move(r);
}

bool hasMessageBoxResponder() {
    return static_cast<bool>(responder());
}

int openMessageBoxes() {
    return waiting;
}

QCoro::Task<int> messageBox(MessageBoxRequest request, Window* parent) {
    WaitingBox counted;
    if (request.buttons == 0) {
        request.buttons = ButtonOk;
    }
    if (responder()) {
        // Copy the responder: a test may replace it while this box waits.
        MessageBoxResponder answer = responder();
        co_return co_await answer(std::move(request));
    }

    QWidget* owner = parent != nullptr ? parent->widget() : QApplication::activeWindow();
    QPointer<QMessageBox> box = new QMessageBox(owner);
    box->setAttribute(Qt::WA_DeleteOnClose, false);
    box->setWindowTitle(request.caption);
    box->setText(request.text);
    box->setTextFormat(Qt::PlainText);
    box->setIcon(qtIcon(request.icon));
    box->setWindowModality(owner != nullptr ? Qt::WindowModal : Qt::ApplicationModal);
    for (const auto& b : kButtons) {
        if (request.buttons & b.code) {
            QPushButton* button = box->addButton(b.standard);
            if (b.code == request.defaultButton) {
                box->setDefaultButton(button);
            }
        }
    }
    box->setEscapeButton(
        box->button(escapeAnswer(request.buttons) == ButtonCancel ? QMessageBox::Cancel
                    : escapeAnswer(request.buttons) == ButtonNo   ? QMessageBox::No
                                                                  : QMessageBox::Ok));
    realBoxes.push_back(box);
    box->open();
    co_await qCoro(box.data(), &QDialog::finished);

    int answer = escapeAnswer(request.buttons);
    if (box) {
        const auto pressed = box->standardButton(box->clickedButton());
        for (const auto& b : kButtons) {
            if (b.standard == pressed) {
                answer = b.code;
            }
        }
        std::erase(realBoxes, box);
        box->deleteLater();
    }
    co_return answer;
}

void dismissMessageBoxes() {
    const auto boxes = realBoxes;
    for (const auto& box : boxes) {
        if (box) {
            box->reject();
        }
    }
}

void beep() {
    QApplication::beep();
}

void halt(const QString& message) {
    std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
    std::fflush(stderr);
    const bool screen = QGuiApplication::platformName() != QLatin1String("offscreen") &&
                        QGuiApplication::platformName() != QLatin1String("minimal");
    if (!responder() && screen && qApp != nullptr) {
        QMessageBox::critical(nullptr, QStringLiteral("Vocalert"), message);
    }
    std::_Exit(1);
}

} // namespace vocalert::runtime
