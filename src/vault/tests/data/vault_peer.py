#!/usr/bin/python3
"""A second, independent reader and writer of vault.json, used by the tests to check that the
program writes what it claims and reads what another implementation writes.

  vault_peer.py read  DIR PASSWORD          prints "hex(name) hex(value)" per entry
  vault_peer.py write DIR PASSWORD M T P [--device] NAME_HEX=VALUE_HEX...
"""
import base64
import hashlib
import hmac
import json
import os
import sys

import argon2.low_level as argon2
import nacl.bindings as sodium

KEK_LABEL = b"tarnwick-vault-kek-v1"
ENTRIES_LABEL = b"tarnwick-vault-entries-v1"
MANIFEST_LABEL = b"tarnwick-vault-manifest-v1"
SLOT_PREFIX = b"tarnwick-slot"
ENTRY_PREFIX = b"tarnwick-entry"


def fail(msg):
    print(msg, file=sys.stderr)
    sys.exit(1)


def hkdf(ikm, info):
    prk = hmac.new(bytes(32), ikm, hashlib.sha256).digest()
    return hmac.new(prk, info + b"\x01", hashlib.sha256).digest()


def b64d(text):
    raw = base64.b64decode(text, validate=True)
    if base64.b64encode(raw).decode() != text:
        fail("not canonical base64: " + text)
    return raw


def b64e(raw):
    return base64.b64encode(raw).decode()


def device_key_path(folder, vault_id):
    name = base64.urlsafe_b64encode(vault_id).decode().rstrip("=")
    return os.path.join(folder, "device-key-" + name + ".key")


def kek_of(password, kdf, device):
    raw = argon2.hash_secret_raw(password.encode(), b64d(kdf["salt"]), kdf["t"], kdf["m_kib"],
                                 kdf["p"], 32, argon2.Type.ID, 19)
    return hkdf(raw + (device or b""), KEK_LABEL)


def ad(prefix, vault_id, tail):
    return prefix + b"\x00" + vault_id + b"\x00" + tail.encode()


def ordered(doc):
    """The record in declared member order with entries sorted by their UTF-8 bytes."""
    kdf = doc["kdf"]
    return {
        "format": doc["format"],
        "version": doc["version"],
        "vault_id": doc["vault_id"],
        "kdf": {k: kdf[k] for k in ("alg", "m_kib", "t", "p", "salt")},
        "device_key": doc["device_key"],
        "slots": [{k: s[k] for k in ("kind", "factors", "nonce", "wrapped")} for s in doc["slots"]],
        "entries": {n: {"nonce": doc["entries"][n]["nonce"], "ct": doc["entries"][n]["ct"]}
                    for n in sorted(doc["entries"], key=lambda n: n.encode())},
        "mac": doc["mac"],
    }


def mac_of(doc, dek):
    body = dict(ordered(doc))
    body["mac"] = ""
    text = json.dumps(body, separators=(",", ":"), ensure_ascii=False)
    return hmac.new(hkdf(dek, MANIFEST_LABEL), text.encode(), hashlib.sha256).digest()


def read(folder, password):
    path = os.path.join(folder, "vault.json")
    with open(path, "rb") as f:
        text = f.read().decode("utf-8")
    if os.stat(path).st_mode & 0o777 != 0o600:
        fail("vault.json is not mode 600")
    doc = json.loads(text)
    if text != json.dumps(ordered(doc), indent=2, ensure_ascii=False):
        fail("vault.json is not in the pretty form")
    if doc["format"] != "tarnwick-vault" or doc["version"] != 1 or doc["kdf"]["alg"] != "argon2id":
        fail("not a format 1 vault")
    vault_id = b64d(doc["vault_id"])
    device = None
    if doc["device_key"]:
        with open(device_key_path(folder, vault_id), "rb") as f:
            device = f.read()
    kek = kek_of(password, doc["kdf"], device)
    slot = next(s for s in doc["slots"] if s["kind"] == "master-password")
    want = ["password", "device"] if device else ["password"]
    if slot["factors"] != want:
        fail("slot factors do not match device_key")
    dek = sodium.crypto_aead_xchacha20poly1305_ietf_decrypt(
        b64d(slot["wrapped"]), ad(SLOT_PREFIX, vault_id, "master-password"), b64d(slot["nonce"]), kek)
    if not hmac.compare_digest(mac_of(doc, dek), b64d(doc["mac"])):
        fail("mac does not verify")
    entry_key = hkdf(dek, ENTRIES_LABEL)
    for name, e in doc["entries"].items():
        value = sodium.crypto_aead_xchacha20poly1305_ietf_decrypt(
            b64d(e["ct"]), ad(ENTRY_PREFIX, vault_id, name), b64d(e["nonce"]), entry_key)
        print(name.encode().hex(), value.hex())


def write(folder, password, m_kib, t, p, args):
    device = None
    if args and args[0] == "--device":
        device = os.urandom(16)
        args = args[1:]
    vault_id, salt, dek = os.urandom(16), os.urandom(16), os.urandom(32)
    kdf = {"alg": "argon2id", "m_kib": m_kib, "t": t, "p": p, "salt": b64e(salt)}
    kek = kek_of(password, kdf, device)
    nonce = os.urandom(24)
    wrapped = sodium.crypto_aead_xchacha20poly1305_ietf_encrypt(
        dek, ad(SLOT_PREFIX, vault_id, "master-password"), nonce, kek)
    entry_key = hkdf(dek, ENTRIES_LABEL)
    entries = {}
    for arg in args:
        name_hex, value_hex = arg.split("=")
        name = bytes.fromhex(name_hex).decode()
        n = os.urandom(24)
        ct = sodium.crypto_aead_xchacha20poly1305_ietf_encrypt(
            bytes.fromhex(value_hex), ad(ENTRY_PREFIX, vault_id, name), n, entry_key)
        entries[name] = {"nonce": b64e(n), "ct": b64e(ct)}
    doc = {
        "format": "tarnwick-vault", "version": 1, "vault_id": b64e(vault_id), "kdf": kdf,
        "device_key": device is not None,
        "slots": [{"kind": "master-password",
                   "factors": ["password", "device"] if device else ["password"],
                   "nonce": b64e(nonce), "wrapped": b64e(wrapped)}],
        "entries": entries, "mac": "",
    }
    doc["mac"] = b64e(mac_of(doc, dek))
    os.makedirs(folder, exist_ok=True)
    # Another program's layout: members in a different order, four-space indentation.
    with open(os.path.join(folder, "vault.json"), "w", encoding="utf-8") as f:
        f.write(json.dumps(dict(reversed(list(doc.items()))), indent=4, ensure_ascii=False))
    if device:
        with open(device_key_path(folder, vault_id), "wb") as f:
            f.write(device)


def main():
    if len(sys.argv) >= 4 and sys.argv[1] == "read":
        read(sys.argv[2], sys.argv[3])
    elif len(sys.argv) >= 7 and sys.argv[1] == "write":
        write(sys.argv[2], sys.argv[3], int(sys.argv[4]), int(sys.argv[5]), int(sys.argv[6]),
              sys.argv[7:])
    else:
        fail(__doc__)


main()
