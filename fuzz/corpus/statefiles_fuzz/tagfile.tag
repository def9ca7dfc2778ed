; Morning read
NETMAIL
Fido.Ger ; the German echo
UNKNOWN.AREA
