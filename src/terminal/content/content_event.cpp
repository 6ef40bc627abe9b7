/*
 * Converts the questions a login raises into events a tab can report. Each function takes its
 * question by value, moves the contents across and wraps the one-shot reply in a new slot, so the
 * answer given to the event reaches the login that asked.
 */
#include "terminal/content/content_event.hpp"

namespace tarnwick::content {

ContentEvent::NeedSecret need_secret(ssh::SecretRequest request, std::optional<ssh::HopName> hop,
                                     std::uint64_t attempt, std::string way) {
  ContentEvent::NeedSecret e;
  e.way = std::move(way);
  // The login names the key by its file; the prompt shows what is asked of the user.
  if (request.key) {
    // For a key, the prompt is its file path, and the target is still handed over below.
    e.key = request.key->string();
    e.prompt = *e.key;
  } else {
    // User "ann" on host "db" gives "ann@db"; with an empty user it is just "db".
    e.prompt = request.target.user.empty() ? request.target.host
                                           : request.target.user + "@" + request.target.host;
  }
  // Moved only now, because the prompt above still reads the user and host.
  e.target = std::move(request.target);
  e.retry = request.retry;
  e.question = std::move(request.question);
  e.reply = ReplySlot<base::SecretBytes>(std::move(request.reply));
  e.hop = std::move(hop);
  e.attempt = attempt;
  return e;
}

ContentEvent::NeedAnswers need_answers(ssh::kbd::Questions questions,
                                       std::optional<ssh::HopName> hop) {
  ContentEvent::NeedAnswers e;
  e.request.name = std::move(questions.name);
  e.request.instruction = std::move(questions.instructions);
  e.request.questions = std::move(questions.questions);
  e.request.retry = questions.retry;
  e.request.reply = ReplySlot<std::vector<base::SecretBytes>>(std::move(questions.reply));
  e.request.hop = std::move(hop);
  return e;
}

ContentEvent::ConfirmHostKey confirm_host_key(std::string host, ssh::KeyInfo key,
                                              base::Reply<bool> reply,
                                              std::optional<ssh::HopName> hop, std::uint16_t port) {
  ContentEvent::ConfirmHostKey e;
  // A jump host's own address replaces the caller's host and port, so the question names the
  // machine that presented the key.
  if (hop) {
    e.host = hop->host;
    e.port = hop->port;
    e.hop = hop->name;
  } else {
    e.host = std::move(host);
    e.port = port;
  }
  e.key = std::move(key);
  e.reply = ReplySlot<bool>(std::move(reply));
  return e;
}

ContentEvent::ConfirmProxyCert confirm_proxy_cert(std::uint64_t tag, std::string proxy,
                                                  ssh::CertInfo cert, base::Reply<bool> reply) {
  ContentEvent::ConfirmProxyCert e;
  e.proxy = std::move(proxy);
  e.cert = std::move(cert);
  e.reply = ReplySlot<bool>(std::move(reply));
  e.tag = tag;
  return e;
}

}  // namespace tarnwick::content
