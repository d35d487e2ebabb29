#include "surface/druckdienst.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>
#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <cups/cups.h>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <mutex>
#include <sys/socket.h>
#include <thread>
#include <vector>

namespace {

using uhr = std::chrono::steady_clock;

// One conversation with the print service, shared by the worker that holds it and the
// program that waits for it; whichever lets go last frees it.
struct gespraech {
    std::mutex mutex;
    std::condition_variable fertig_signal;
    bool fertig = false;
    http_t* http = nullptr;  // while the worker holds a connection
    uhr::time_point ende;
    std::atomic<bool> aufgegeben{false};
    std::atomic<bool> zeit_um{false};     // libcups gave up because the time was up
    std::atomic<bool> uebergeben{false};  // the whole job has been sent
};

// How long a worker holding a job sent whole still waits for the service's answer after the
// program stopped waiting for it.
constexpr std::chrono::minutes nachlauf{5};

// libcups asks this each time a wait on the connection runs out (every second): go on
// waiting until the time is up. A job sent whole keeps its connection open beyond that, alone
// on the worker: shut before the service has read it, the connection takes the job with it.
int weiter_warten(http_t*, void* daten)
{
    auto* g = static_cast<gespraech*>(daten);
    const auto jetzt = uhr::now();
    if (!g->aufgegeben && jetzt < g->ende)
        return 1;
    g->zeit_um = true;
    return !g->aufgegeben && g->uebergeben && jetzt < g->ende + nachlauf;
}

// A job must never wait for a password typed at a terminal nobody watches.
const char* kein_passwort(const char*, http_t*, const char*, const char*, void*) { return nullptr; }

enum class ausgang { beantwortet, still, still_nach_uebergabe };

// Runs `arbeit` on a worker thread with a fresh connection to the print service (nullptr
// when none can be made) and waits for it at most `frist`. When the time runs out, the
// connection is shut, so the worker ends at once, and the service drops the part of a job it
// got. A job sent whole lies with the service, which prints it when it wakes up. Either way
// the worker never touches the caller's data again (`arbeit` keeps what it needs in shared
// storage).
ausgang mit_frist(std::chrono::milliseconds frist, std::function<void(http_t*, gespraech&)> arbeit)
{
    auto g = std::make_shared<gespraech>();
    g->ende = uhr::now() + frist;
    std::thread([g, arbeit = std::move(arbeit)] {
        cupsSetPasswordCB2(kein_passwort, nullptr);
        const auto bleibt = std::chrono::duration_cast<std::chrono::milliseconds>(g->ende - uhr::now());
        http_t* http = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1,
                                    int(std::max<long long>(1, bleibt.count())), nullptr);
        if (http) {
            httpSetTimeout(http, 1.0, weiter_warten, g.get());
            std::lock_guard lock(g->mutex);
            g->http = http;
        }
        if (!g->aufgegeben)
            arbeit(http, *g);
        {
            std::lock_guard lock(g->mutex);
            g->http = nullptr;
        }
        if (http)
            httpClose(http);
        {
            std::lock_guard lock(g->mutex);
            g->fertig = true;
        }
        g->fertig_signal.notify_all();
    }).detach();

    // The windows keep painting while the service is asked; keys and clicks stay queued, so
    // no handler runs again in the middle of this one.
    const bool malen =
        QCoreApplication::instance() && QThread::currentThread() == QCoreApplication::instance()->thread();
    std::unique_lock lock(g->mutex);
    while (!g->fertig && uhr::now() < g->ende) {
        g->fertig_signal.wait_for(lock, std::chrono::milliseconds(20));
        if (malen && !g->fertig) {
            lock.unlock();
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            lock.lock();
        }
    }
    // A worker that ended because its wait ran out ended unanswered, however close to the
    // limit it was.
    if (g->fertig && !g->zeit_um)
        return ausgang::beantwortet;
    // A job sent whole is left to the worker, which waits on for the service's answer:
    // shut from here, the connection would take the job the service has not read yet with it.
    if (g->uebergeben)
        return ausgang::still_nach_uebergabe;
    // Shutting the socket wakes a worker blocked on it; its own time check stops any retry.
    g->aufgegeben = true;
    if (g->http)
        ::shutdown(httpGetFd(g->http), SHUT_RDWR);
    // A moment to let it finish, so that it does not run on into the program's end.
    g->fertig_signal.wait_for(lock, std::chrono::seconds(2), [&] { return g->fertig; });
    return ausgang::still;
}

double punkte(int hundertstel_mm) { return hundertstel_mm * 72.0 / 2540.0; }

// Sends `anfrage` (freed here) with the file as its document and returns the answer, as
// cupsDoFileRequest does, but notes in `g` the moment the whole job has been sent.
ipp_t* anfrage_mit_datei(http_t* http, gespraech& g, ipp_t* anfrage, const char* pfad, const std::string& datei)
{
    std::ifstream ein(datei, std::ios::binary);
    std::vector<char> inhalt((std::istreambuf_iterator<char>(ein)), std::istreambuf_iterator<char>());
    ipp_t* antwort = nullptr;
    // Asked for a password, libcups answers with the local certificate and the job goes again.
    for (int versuch = 0; versuch < 3 && !g.zeit_um; ++versuch) {
        ippSetState(anfrage, IPP_STATE_IDLE);
        // The length of the whole body: the request's attributes and the document after them.
        http_status_t status = cupsSendRequest(http, anfrage, pfad, ippLength(anfrage) + inhalt.size());
        for (std::size_t bei = 0; status == HTTP_STATUS_CONTINUE && bei < inhalt.size();) {
            const std::size_t stueck = std::min<std::size_t>(65536, inhalt.size() - bei);
            status = cupsWriteRequestData(http, inhalt.data() + bei, stueck);
            bei += stueck;
        }
        if (status == HTTP_STATUS_CONTINUE)
            g.uebergeben = true;
        antwort = cupsGetResponse(http, pfad);
        if (httpGetStatus(http) != HTTP_STATUS_UNAUTHORIZED || cupsDoAuthentication(http, "POST", pfad) != 0)
            break;
        ippDelete(antwort);
        antwort = nullptr;
        g.uebergeben = false;
    }
    ippDelete(anfrage);
    return antwort;
}

}  // namespace

druckziel druckziel_erfragen(std::chrono::milliseconds frist)
{
    auto ziel = std::make_shared<druckziel>();
    const ausgang a = mit_frist(frist, [ziel](http_t* http, gespraech&) {
        // No print service to connect to is a machine without printers.
        ziel->ergebnis = {io_code::no_default_printer};
        if (!http)
            return;
        cups_dest_t* dest = cupsGetNamedDest(http, nullptr, nullptr);
        if (!dest)
            return;
        ziel->name = dest->name;
        const char* uri = cupsGetOption("printer-uri-supported", dest->num_options, dest->options);
        ziel->uri = uri ? uri : "";
        const char* nimmt_an = cupsGetOption("printer-is-accepting-jobs", dest->num_options, dest->options);
        if (nimmt_an && std::string_view(nimmt_an) == "false") {
            ziel->ergebnis = {io_code::printer_not_accepting};
        } else {
            ziel->ergebnis = {};
            if (cups_dinfo_t* info = cupsCopyDestInfo(http, dest)) {
                cups_size_t a4{};
                if (cupsGetDestMediaByName(http, dest, info, CUPS_MEDIA_A4, CUPS_MEDIA_FLAGS_DEFAULT, &a4)) {
                    ziel->rand_links = punkte(a4.left);
                    ziel->rand_oben = punkte(a4.top);
                    ziel->rand_rechts = punkte(a4.right);
                    ziel->rand_unten = punkte(a4.bottom);
                }
                cupsFreeDestInfo(info);
            }
        }
        cupsFreeDests(1, dest);
    });
    if (a != ausgang::beantwortet) {
        druckziel still;
        still.ergebnis = {io_code::printer_not_answering};
        return still;
    }
    return *ziel;
}

io_result auftrag_senden(const druckziel& ziel, const std::string& pdf, std::chrono::milliseconds frist)
{
    auto ergebnis = std::make_shared<io_result>(io_result{io_code::printer_unreachable});
    const ausgang a = mit_frist(frist, [ergebnis, ziel, pdf](http_t* http, gespraech& g) {
        if (!http)
            return;
        char uri[HTTP_MAX_URI];
        if (ziel.uri.empty())
            httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", ippPort(),
                             "/printers/%s", ziel.name.c_str());
        else
            std::snprintf(uri, sizeof uri, "%s", ziel.uri.c_str());
        char schema[32], nutzer[256], rechner[256], pfad[1024];
        int port = 0;
        if (httpSeparateURI(HTTP_URI_CODING_ALL, uri, schema, sizeof schema, nutzer, sizeof nutzer, rechner,
                            sizeof rechner, &port, pfad, sizeof pfad)
            < HTTP_URI_STATUS_OK)
            return;

        // One Print-Job request carries the page, so the service either has the whole job or
        // none of it; a job half made cannot linger in the queue.
        ipp_t* anfrage = ippNewRequest(IPP_OP_PRINT_JOB);
        ippAddString(anfrage, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
        ippAddString(anfrage, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
        ippAddString(anfrage, IPP_TAG_OPERATION, IPP_TAG_NAME, "job-name", nullptr, "Zorbel 05");
        ippAddString(anfrage, IPP_TAG_OPERATION, IPP_TAG_MIMETYPE, "document-format", nullptr, "application/pdf");
        // The pages are laid out for A4: on a queue whose default is Letter the last lines
        // would be cut off without a word.
        cups_option_t* optionen = nullptr;
        const int anzahl = cupsAddOption("media", "A4", 0, &optionen);
        cupsEncodeOptions2(anfrage, anzahl, optionen, IPP_TAG_JOB);
        cupsFreeOptions(anzahl, optionen);

        ipp_t* antwort = anfrage_mit_datei(http, g, anfrage, pfad, pdf);
        const ipp_status_t status = cupsLastError();
        ipp_attribute_t* nummer = antwort ? ippFindAttribute(antwort, "job-id", IPP_TAG_INTEGER) : nullptr;
        const int auftrag = nummer ? ippGetInteger(nummer, 0) : 0;
        if (antwort && status <= IPP_STATUS_OK_EVENTS_COMPLETE && auftrag > 0)
            *ergebnis = {};
        else if (status == IPP_STATUS_ERROR_NOT_ACCEPTING_JOBS)
            *ergebnis = {io_code::printer_not_accepting};
        else if (!antwort || status <= IPP_STATUS_OK_EVENTS_COMPLETE || status == IPP_STATUS_ERROR_SERVICE_UNAVAILABLE
                 || status == IPP_STATUS_ERROR_INTERNAL || status == IPP_STATUS_ERROR_NOT_FOUND)
            // Job 0 or no answer at all: the service ended or the connection broke off.
            *ergebnis = {io_code::printer_unreachable};
        else
            *ergebnis = {io_code::printer_refused};
        ippDelete(antwort);
    });
    switch (a) {
    case ausgang::beantwortet: return *ergebnis;
    case ausgang::still: return {io_code::printer_not_answering};
    case ausgang::still_nach_uebergabe: break;
    }
    return {io_code::printer_not_answering_during_job};
}
